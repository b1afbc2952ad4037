// The advanced settings dialog, opened with the main dialog's settings button: what it
// shows, what its close box and Esc hand back and write, the clicks that write at once, and
// the start-at-logon button against a recording stand-in for the Feltrask library.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings_keys.h"
#include "fake_feltrask.h"
#include "framework/null/null_backend.h"
#include "platform/process_paths.h"
#include "presentation_fixture.h"
#include "ui/dlg_setting.h"

namespace producttest {
namespace {

using settings::kSectionConfig;

// Control ids in the settings dialog. kStandalone and kSocket form one pair of radio buttons,
// kModeNone and kModeCentral the other.
constexpr int kAutoRun = 1038, kWaitTime = 1039, kStartPlay = 1040, kStandalone = 1041,
              kSocket = 1042, kResetComSecond = 1043, kDelayPlay = 1044, kModeNone = 1045,
              kModeCentral = 1047, kPowerOffHour = 5131;

// Drives the settings dialog through the main one: OpenMain writes a config and opens the main
// dialog, then RunSettings clicks its settings button and hands the open dialog to a callback. The
// callback has to close the dialog itself, by Esc or the close box.
class SettingsDialog : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // This flag is global and outlives a dialog; left at 1 by an earlier test, it would make the
    // first click on the start-at-logon button remove the entry instead of adding it.
    g_bAutoRunOn = 0;
    FeltraskCalls().clear();
    SetFeltraskAddResult(true);
  }

  void TearDown() override {
    // Drops the handler before the base class tears down, so no dialog opened from there can reach
    // a lambda whose captured locals are gone.
    fw::null::SetModalHandler(nullptr);
    PresentationTest::TearDown();
  }

  // The main dialog on the standard slots with these [config] lines first; power-off at 7
  // and a start delay of 30 s otherwise.
  void OpenMain(const std::string& configLines = "") {
    OpenDialog(StandardConfig(configLines + "PowerOffHour=7\nDelayPlay=30\n"));
  }

  // Clicks the settings button; `inside` runs while the dialog is open. Returns how the
  // main dialog's button went: true when the dialog opened.
  bool RunSettings(const std::function<void(CDlgSetting&)>& inside) {
    bool opened = false;
    // Must be installed before the click, because the click is what opens the dialog.
    fw::null::SetModalHandler([&](fw::CDialog& dialog) {
      auto* setting = dynamic_cast<CDlgSetting*>(&dialog);
      // A failed ASSERT leaves just this lambda; opened then stays false, which callers that check
      // the result of RunSettings see as well.
      ASSERT_NE(setting, nullptr);
      opened = true;
      inside(*setting);
    });
    fw::null::ClickButton(dlg->GetSafeHwnd(), 1036);
    fw::null::SetModalHandler(nullptr);
    return opened;
  }

  static void Click(CDlgSetting& s, int id) { fw::null::ClickButton(s.GetSafeHwnd(), id); }
  static bool Checked(const CDlgSetting& s, int id) {
    return s.IsDlgButtonChecked(id) == BST_CHECKED;
  }

  // The texts alone, in the order shown, so that one comparison covers content, order and number
  // of boxes.
  std::vector<std::wstring> BoxTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }
};

// The socket radio must follow the main dialog's m_bSocket and not the file. The first row has
// socket=1 in the file but 0 in memory and expects kStandalone; the second has it the other way
// round and expects kSocket.
TEST_F(SettingsDialog, OpensWithTheMainDialogsTimingsAndTheFilesSwitches) {
  struct Case {
    const char* configLines;
    int socketInMemory;  // the main dialog's m_bSocket, against the file's value
    bool startPlay;
    int socketRadio, modeRadio;
  };
  // ControlMode 5 and 1 both select kModeCentral, while 0 or no such line selects kModeNone.
  // Without a StartPlay line the box is unchecked.
  const Case cases[] = {
      {"StartPlay=1\nControlMode=0\nsocket=1\n", 0, true, kStandalone, kModeNone},
      {"StartPlay=0\nControlMode=5\nsocket=0\n", 1, false, kSocket, kModeCentral},
      {"ControlMode=1\n", 0, false, kStandalone, kModeCentral},
      {"", 1, false, kSocket, kModeNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configLines);
    OpenMain(c.configLines);
    // Set after OpenMain, so that memory differs from what the config gave: DelayPlay is 30 in the
    // file but 12 here, and the dialog has to show 12.
    dlg->m_bSocket = c.socketInMemory;
    // Timings as the main dialog holds them now, not as the file has them.
    dlg->m_nWaitTime = 17;
    dlg->m_nResetComSecond = 4;
    dlg->m_nDelayPlay = 12;
    // Forgets boxes from opening the main dialog, so the check at the end of the loop concerns the
    // settings dialog alone.
    boxes.clear();
    EXPECT_TRUE(RunSettings([&](CDlgSetting& s) {
      EXPECT_EQ(s.GetWindowText(), L"高级设置");
      EXPECT_EQ(s.GetDlgItemText(kWaitTime), L"17");
      EXPECT_EQ(s.GetDlgItemText(kResetComSecond), L"4");
      EXPECT_EQ(s.GetDlgItemText(kDelayPlay), L"12");
      // Unlike the timings, this comes from the file, where OpenMain put 7.
      EXPECT_EQ(s.GetDlgItemText(kPowerOffHour), L"7");
      EXPECT_EQ(Checked(s, kStartPlay), c.startPlay);
      EXPECT_EQ(Checked(s, kStandalone), c.socketRadio == kStandalone);
      EXPECT_EQ(Checked(s, kSocket), c.socketRadio == kSocket);
      EXPECT_EQ(Checked(s, kModeNone), c.modeRadio == kModeNone);
      EXPECT_EQ(Checked(s, kModeCentral), c.modeRadio == kModeCentral);
      EXPECT_EQ(s.GetDlgItemText(kModeCentral), L"中控");
      EXPECT_EQ(s.GetDlgItemText(kAutoRun), L"开机启动");
    }));
    EXPECT_TRUE(boxes.empty());
  }
}

// What is typed, how the dialog is left, and what comes of it. The main dialog holds
// WaitTime 20, ResetComSecond 3, DelayPlay 30; the file has PowerOffHour 7.
struct ExchangeRow {
  const char* name;
  // Control id and text, set in this order; an edit not listed keeps what the dialog showed on
  // opening.
  std::vector<std::pair<int, const wchar_t*>> typed;
  bool esc;                            // Esc instead of the close box
  std::vector<std::wstring> messages;  // shown while closing
  int focus;                           // the edit focused after a failed check (0: none)
  // Expected in the main dialog's members afterwards.
  int waitTime, resetComSecond, delayPlay;
  const wchar_t* powerOffHour;  // written; nullptr: the file is left exactly as it was
};

// A value is stored before its range is checked, and the first failure ends the reading. In the
// first row 1200 lands in m_nWaitTime although it exceeds 1000, and the other edits are never
// taken: 3, 30 and hour 7 remain. In the third row 6 is taken, "abc" does not convert, so
// ResetComSecond stays 3 and the 7 typed for DelayPlay is not reached.
const ExchangeRow kExchange[] = {
    {"wait time out of range stops the reading there",
     {{kWaitTime, L"1200"}, {kResetComSecond, L"20"}, {kDelayPlay, L"100"}, {kPowerOffHour, L"9"}},
     false,
     {L"请输入一个介于 0 和 1000 之间的整数。"},
     kWaitTime,
     1200,
     3,
     30,
     L"7"},
    {"power-off hour out of range is written all the same",
     {{kWaitTime, L"8"}, {kPowerOffHour, L"25"}},
     false,
     {L"请输入一个介于 0 和 24 之间的整数。"},
     kPowerOffHour,
     8,
     3,
     30,
     L"25"},
    {"text that is no number",
     {{kWaitTime, L"6"}, {kResetComSecond, L"abc"}, {kDelayPlay, L"7"}},
     false,
     {L"请输入一个整数。"},
     kResetComSecond,
     6,
     3,
     30,
     L"7"},
    // No lower bound beyond the range: a presence hold of 0 goes back as 0.
    {"valid values",
     {{kWaitTime, L"5"}, {kResetComSecond, L"0"}, {kDelayPlay, L"45"}, {kPowerOffHour, L"23"}},
     false,
     {},
     0,
     5,
     0,
     45,
     L"23"},
    {"Esc takes nothing",
     {{kWaitTime, L"99"}, {kResetComSecond, L"1"}, {kDelayPlay, L"2"}, {kPowerOffHour, L"3"}},
     true,
     {},
     0,
     20,
     3,
     30,
     nullptr},
};

// Opens the main dialog anew for each row, so that the timings start from 20, 3 and 30 and nothing
// carries over from the row before.
TEST_F(SettingsDialog, ClosingHandsTheTimingsBackAndWritesOnlyThePowerOffHour) {
  for (const ExchangeRow& row : kExchange) {
    SCOPED_TRACE(row.name);
    OpenMain("WaitTime=20\n");
    // The whole text is kept, so the Esc row notices a change to any line and not just to the keys
    // checked by name.
    const std::string fileBefore = ReadConfig();
    boxes.clear();
    // Starts at -1, which is no control's id, so a callback that never ran cannot pass for a
    // focused edit.
    int focus = -1;
    EXPECT_TRUE(RunSettings([&](CDlgSetting& s) {
      // This changes only the edits; the main dialog's members are compared after the dialog has
      // been left.
      for (const auto& [id, text] : row.typed) s.SetDlgItemText(id, text);
      if (row.esc) {
        fw::null::KeyDown(s.GetSafeHwnd(), VK_ESCAPE);
      } else {
        fw::null::Close(s.GetSafeHwnd());
      }
      // Asked inside the callback, since s is out of reach once RunSettings returns.
      focus = fw::null::FocusedControlId(s.GetSafeHwnd());
    }));
    EXPECT_EQ(BoxTexts(), row.messages);
    // Validation messages have an owner window, unlike the missing-file messages in the last test.
    for (const auto& box : boxes) EXPECT_TRUE(box.owned);
    if (row.focus != 0) {
      EXPECT_EQ(focus, row.focus);
    }
    EXPECT_EQ(dlg->m_nWaitTime, row.waitTime);
    EXPECT_EQ(dlg->m_nResetComSecond, row.resetComSecond);
    EXPECT_EQ(dlg->m_nDelayPlay, row.delayPlay);
    if (row.powerOffHour == nullptr) {
      EXPECT_EQ(ReadConfig(), fileBefore);
    } else {
      EXPECT_EQ(ConfigValue(kSectionConfig, L"PowerOffHour"), row.powerOffHour);
      // The timings go to the file only when the main dialog ends.
      EXPECT_EQ(ConfigValue(kSectionConfig, L"WaitTime"), L"20");
      EXPECT_EQ(ConfigValue(kSectionConfig, L"ResetComSecond"), L"3");
      EXPECT_EQ(ConfigValue(kSectionConfig, L"DelayPlay"), L"30");
    }
  }
}

// Follows one value along both paths: from the edit to the main dialog's memory, where the next
// wait picks it up, and from there to the file when the main dialog closes.
TEST_F(SettingsDialog, NewWaitTimeRulesAtOnceAndReachesTheFileWhenTheMainDialogEnds) {
  OpenMain("WaitTime=20\n");
  RunSettings([](CDlgSetting& s) {
    s.SetDlgItemText(kWaitTime, L"5");
    fw::null::Close(s.GetSafeHwnd());
  });
  // The file still says 20, so the timer period checked below can only stem from the value in
  // memory.
  EXPECT_EQ(ConfigValue(kSectionConfig, L"WaitTime"), L"20");
  // The next wait after a sensor clip already lasts 5 s.
  Start();
  Trigger();
  // The presence hold has to run out before the clip ends for this sequence to arrive at the
  // sensor wait.
  FireTimer(TIMER_PRESENCE_HOLD);
  EndClip();
  // Timer periods are in milliseconds: 5 s gives 5000, where the old 20 s would give 20000.
  EXPECT_EQ(fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_SENSOR_WAIT), 5000u);
  CloseDialog();
  EXPECT_EQ(ConfigValue(kSectionConfig, L"WaitTime"), L"5");
}

// Clicks one switch per row and compares all the listed keys while the dialog is still open, so a
// write delayed until closing fails, and so does a click that alters a second key.
TEST_F(SettingsDialog, SwitchesAreWrittenTheMomentTheyAreClicked) {
  struct Case {
    const char* configLines;
    int click;
    const wchar_t* key;
    const wchar_t* value;
    int socketAfter;  // the main dialog's m_bSocket; -1: as before
  };
  // The rows start from a different value than the click should write, so a click that does
  // nothing is noticed. kModeCentral writes 1, although 5 also shows as that choice.
  const Case cases[] = {
      {"StartPlay=0\n", kStartPlay, L"StartPlay", L"1", -1},
      {"StartPlay=1\n", kStartPlay, L"StartPlay", L"0", -1},
      {"socket=1\n", kStandalone, L"socket", L"0", 0},
      {"socket=0\n", kSocket, L"socket", L"1", 1},
      {"ControlMode=5\n", kModeNone, L"ControlMode", L"0", -1},
      {"ControlMode=0\n", kModeCentral, L"ControlMode", L"1", -1},
  };
  const wchar_t* const keys[] = {L"StartPlay",    L"socket",   L"ControlMode",
                                 L"PowerOffHour", L"WaitTime", L"DelayPlay"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configLines + std::to_string(c.click));
    OpenMain(c.configLines);
    const int socketBefore = dlg->m_bSocket;
    std::vector<std::wstring> before;
    // Read after OpenMain, as the baseline for the keys that the click must leave alone.
    for (const wchar_t* key : keys) before.push_back(ConfigValue(kSectionConfig, key));
    boxes.clear();
    RunSettings([&](CDlgSetting& s) {
      // Picks the radio pair that was not clicked: for kModeNone or kModeCentral it is kStandalone
      // and kSocket, otherwise the mode pair. A click on kStartPlay therefore watches the mode
      // pair.
      const bool pairOther = c.click == kModeNone || c.click == kModeCentral;
      const int otherA = pairOther ? kStandalone : kModeNone;
      const int otherB = pairOther ? kSocket : kModeCentral;
      const bool a = Checked(s, otherA), b = Checked(s, otherB);
      Click(s, c.click);
      // At once, while the dialog is still open.
      for (std::size_t i = 0; i < std::size(keys); ++i) {
        // The wstring makes this a comparison of text; two const wchar_t* would be compared by
        // address. In the first row StartPlay expects "1" and the other five keys their earlier
        // values.
        const std::wstring expected = c.key == std::wstring(keys[i]) ? c.value : before[i];
        EXPECT_EQ(ConfigValue(kSectionConfig, keys[i]), expected) << "key " << i;
      }
      EXPECT_EQ(dlg->m_bSocket, c.socketAfter < 0 ? socketBefore : c.socketAfter);
      // The other pair of radio buttons is a group of its own.
      EXPECT_EQ(Checked(s, otherA), a);
      EXPECT_EQ(Checked(s, otherB), b);
      // Leaves by Esc because the close box would also write the power-off hour.
      fw::null::KeyDown(s.GetSafeHwnd(), VK_ESCAPE);
    });
    EXPECT_TRUE(boxes.empty());
  }
}

// Esc does not take back a click on the radio buttons: the choice took effect when clicked, so the
// second opening on the same main dialog shows kSocket.
TEST_F(SettingsDialog, SocketChoiceShowsAgainWhenReopened) {
  OpenMain("socket=0\n");
  RunSettings([](CDlgSetting& s) {
    ASSERT_TRUE(Checked(s, kStandalone));
    Click(s, kSocket);
    EXPECT_TRUE(Checked(s, kSocket));
    EXPECT_FALSE(Checked(s, kStandalone));
    fw::null::KeyDown(s.GetSafeHwnd(), VK_ESCAPE);
  });
  RunSettings([](CDlgSetting& s) {
    EXPECT_TRUE(Checked(s, kSocket));
    EXPECT_FALSE(Checked(s, kStandalone));
    fw::null::KeyDown(s.GetSafeHwnd(), VK_ESCAPE);
  });
}

// An unquoted command line with a space can be split there, so that C:\Program is taken as the
// program and the rest as arguments. Only the space matters in these rows: backslashes, slashes
// and non-ASCII letters stay unquoted.
TEST(AutoRunCommandFor, QuotesAPathThatHoldsASpace) {
  struct Case {
    std::wstring path, command;
  };
  const Case cases[] = {
      {L"C:\\Kiosk\\Orvanta.exe", L"C:\\Kiosk\\Orvanta.exe"},
      {L"C:\\Program Files\\Orvanta\\Orvanta.exe", L"\"C:\\Program Files\\Orvanta\\Orvanta.exe\""},
      {L"/opt/my kiosk/Orvanta", L"\"/opt/my kiosk/Orvanta\""},
      {L"/opt/展厅/Orvanta", L"/opt/展厅/Orvanta"},
  };
  for (const Case& c : cases) EXPECT_EQ(AutoRunCommandFor(c.path), c.command);
}

// Two clicks in one opening go through the full cycle: add the entry, then remove it. After each,
// the button's text offers the opposite action, while the box names the action just done.
TEST_F(SettingsDialog, AutoRunButtonAddsThenRemovesTheEntry) {
  OpenMain();
  const std::wstring exe = platform::LaunchPath();
  ASSERT_FALSE(exe.empty());
  // Repeats the quoting rule by hand, since the folder the test program runs from may or may not
  // hold a space.
  const std::wstring command = exe.find(L' ') == std::wstring::npos ? exe : L"\"" + exe + L"\"";
  boxes.clear();
  RunSettings([&](CDlgSetting& s) {
    Click(s, kAutoRun);
    // An ASSERT, because the next lines index the first call and would read past the end of an
    // empty list.
    ASSERT_EQ(FeltraskCalls().size(), 1u);
    // The name is compared as text, so its spelling has to match what the recording library
    // stores.
    EXPECT_EQ(FeltraskCalls()[0].function, "AutoRunAppilaction");
    EXPECT_EQ(FeltraskCalls()[0].data, command);
    EXPECT_EQ(FeltraskCalls()[0].valueName, L"QUENDARIVE");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"开机启动");
    EXPECT_EQ(boxes[0].caption, L"Tips");
    // 0x30 is MB_ICONEXCLAMATION with a plain OK button.
    EXPECT_EQ(boxes[0].type, 0x30u);
    EXPECT_TRUE(boxes[0].owned);
    EXPECT_EQ(s.GetDlgItemText(kAutoRun), L"取消启动");

    Click(s, kAutoRun);
    ASSERT_EQ(FeltraskCalls().size(), 2u);
    EXPECT_EQ(FeltraskCalls()[1].function, "CancelAutoRunApplication");
    EXPECT_EQ(FeltraskCalls()[1].valueName, L"QUENDARIVE");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, L"取消启动");
    EXPECT_EQ(boxes[1].caption, L"Tips");
    EXPECT_EQ(boxes[1].type, 0x30u);
    EXPECT_EQ(s.GetDlgItemText(kAutoRun), L"开机启动");
    fw::null::KeyDown(s.GetSafeHwnd(), VK_ESCAPE);
  });
  // The removal has cleared the flag again, so a later click would add.
  EXPECT_EQ(g_bAutoRunOn, 0);
}

// When the library refuses the add, the call is still recorded, but the flag, the button text and
// the boxes stay as they were. The state changes only after a successful add.
TEST_F(SettingsDialog, AutoRunFailureKeepsItOffAndSaysNothing) {
  OpenMain();
  SetFeltraskAddResult(false);
  boxes.clear();
  RunSettings([&](CDlgSetting& s) {
    Click(s, kAutoRun);
    EXPECT_EQ(FeltraskCalls().size(), 1u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g_bAutoRunOn, 0);
    EXPECT_EQ(s.GetDlgItemText(kAutoRun), L"开机启动");
    // The next click tries to add again, not to remove.
    SetFeltraskAddResult(true);
    Click(s, kAutoRun);
    ASSERT_EQ(FeltraskCalls().size(), 2u);
    EXPECT_EQ(FeltraskCalls()[1].function, "AutoRunAppilaction");
    EXPECT_EQ(s.GetDlgItemText(kAutoRun), L"取消启动");
    fw::null::KeyDown(s.GetSafeHwnd(), VK_ESCAPE);
  });
}

// The button text and the flag are separate: a new dialog starts with the add text, while the
// click goes by g_bAutoRunOn. With the flag at 1 from the first opening, the click removes the
// entry.
TEST_F(SettingsDialog, AfterAnAddTheReopenedDialogOffersTheAddButRemoves) {
  OpenMain();
  RunSettings([](CDlgSetting& s) {
    Click(s, kAutoRun);
    fw::null::KeyDown(s.GetSafeHwnd(), VK_ESCAPE);
  });
  ASSERT_EQ(g_bAutoRunOn, 1);
  boxes.clear();
  RunSettings([&](CDlgSetting& s) {
    EXPECT_EQ(s.GetDlgItemText(kAutoRun), L"开机启动");
    Click(s, kAutoRun);
    // Two, as the add from the first opening is still in the list.
    ASSERT_EQ(FeltraskCalls().size(), 2u);
    EXPECT_EQ(FeltraskCalls()[1].function, "CancelAutoRunApplication");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"取消启动"});
    EXPECT_EQ(s.GetDlgItemText(kAutoRun), L"开机启动");
    fw::null::KeyDown(s.GetSafeHwnd(), VK_ESCAPE);
  });
  EXPECT_EQ(g_bAutoRunOn, 0);
}

// Takes the file away under a running main dialog, then checks the three steps in turn: opening
// the dialog, clicking a switch, and leaving by the close box.
TEST_F(SettingsDialog, MissingSettingsFileIsReportedAndOnlyTheCloseBoxWrites) {
  OpenMain("StartPlay=1\nControlMode=1\n");
  // Removed after OpenMain, so the main dialog itself has started with a complete file.
  std::filesystem::remove(std::filesystem::path(Folder()) / "Bin" / "config.ini");
  boxes.clear();
  const std::wstring missing = std::wstring(L"文件不存在:") + settings::kConfigFilePath;
  RunSettings([&](CDlgSetting& s) {
    // One open and two reads: StartPlay and ControlMode.
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::wstring>{missing, L"请先执行Open操作", L"请先执行Open操作"}));
    for (const auto& box : boxes) {
      EXPECT_EQ(box.caption, L"信息提示");
      EXPECT_FALSE(box.owned);
    }
    EXPECT_FALSE(Checked(s, kStartPlay));
    EXPECT_TRUE(Checked(s, kModeNone));
    EXPECT_FALSE(Checked(s, kModeCentral));
    // The hour falls back to 0 without a message; the three boxes above are already accounted for
    // by the open and the two reads.
    EXPECT_EQ(s.GetDlgItemText(kPowerOffHour), L"0");

    boxes.clear();
    Click(s, kModeCentral);
    // The click reports the failed open and then the write that needs it, and the key does not get
    // into the file.
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{missing, L"请先执行Open操作"}));
    EXPECT_FALSE(ConfigHasKey(kSectionConfig, L"ControlMode"));
    boxes.clear();
    fw::null::Close(s.GetSafeHwnd());
    EXPECT_TRUE(boxes.empty());
  });
  // The close box writes the 0 shown in the edit, not the 7 the deleted file held, and the file
  // exists again with that key.
  EXPECT_EQ(ConfigValue(kSectionConfig, L"PowerOffHour"), L"0");
}

}  // namespace
}  // namespace producttest
