// The main dialog's start-up read and end write of the settings file, and automatic start.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "config/settings_keys.h"
#include "framework/null/null_backend.h"
#include "platform/utf8.h"
#include "presentation_fixture.h"
#include "resources/resource.h"

namespace producttest {
namespace {

using PresentationSettings = PresentationTest;
using settings::kSectionConfig;
using settings::kSectionPlayList;
using settings::kSectionWaitList;

// The file holds one key only. Missing timings are read as 0 and missing slots as empty, without a
// message box, and closing writes the keys that were not there.
TEST_F(PresentationSettings, AlmostEmptyFileStartsWithDefaultsAndIsWrittenBackInFull) {
  OpenDialog("[config]\nResetComSecond=0\n");
  // A stored 0 is not accepted for this setting: it becomes 10 in memory, and the same 10 replaces
  // the 0 in the file at the end.
  EXPECT_EQ(dlg->m_nResetComSecond, 10);
  EXPECT_EQ(dlg->m_nWaitTime, 0);
  EXPECT_EQ(dlg->m_nDelayPlay, 0);
  EXPECT_FALSE(dlg->m_dlgPlay.IsWindowVisible());
  EXPECT_FALSE(TimerRunning(TIMER_DELAYED_START));
  EXPECT_FALSE(TimerRunning(TIMER_POWER_OFF));
  EXPECT_TRUE(boxes.empty());
  // The file is written when the dialog closes, so its contents can be checked only after this.
  CloseDialog();
  for (const wchar_t* key : settings::kSlotKeys) {
    // Presence is checked apart from the value, because an empty value alone would not show that
    // the key was written.
    EXPECT_TRUE(ConfigHasKey(kSectionWaitList, key));
    EXPECT_EQ(ConfigValue(kSectionWaitList, key), L"");
    EXPECT_TRUE(ConfigHasKey(kSectionPlayList, key));
  }
  EXPECT_EQ(ConfigValue(kSectionConfig, settings::kKeyWaitTime), L"0");
  EXPECT_EQ(ConfigValue(kSectionConfig, settings::kKeyResetComSecond), L"10");
  EXPECT_EQ(ConfigValue(kSectionConfig, settings::kKeyDelayPlay), L"0");
}

TEST_F(PresentationSettings, SlotsAndTimingsChangedInTheRunAreWrittenAtTheEnd) {
  OpenDialog(StandardConfig("DelayPlay=0\nsocket=1\n"));
  // The edit field shows the bare file name, while the slot itself holds the full path, as the
  // values written at the end show.
  EXPECT_EQ(dlg->GetDlgItemText(IDC_WAIT_EDIT1), L"W1.mp4");
  EXPECT_EQ(dlg->GetDlgItemText(IDC_WAIT_EDIT2), L"");
  EXPECT_EQ(dlg->GetDlgItemText(IDC_WAIT_EDIT3), L"W3.mp4");
  EXPECT_EQ(dlg->GetDlgItemText(1022), L"S2.mp4");
  EXPECT_EQ(dlg->m_bSocket, 1);
  // Changed in the members and not through the controls, so the write has to take its values from
  // the members. Index 4 counts from 0 and ends up under the key "five".
  dlg->m_strPlayList[4] = MakeClip("S5.mp4");
  dlg->m_nWaitTime = 42;
  CloseDialog();
  EXPECT_EQ(ConfigValue(kSectionPlayList, L"five"), MakeClip("S5.mp4"));
  EXPECT_EQ(ConfigValue(kSectionWaitList, L"three"), MakeClip("W3.mp4"));
  EXPECT_EQ(ConfigValue(kSectionConfig, settings::kKeyWaitTime), L"42");
}

// The clip is missing when the dialog starts, so the slot is empty for the whole run. Closing must
// still leave the old path under "two" and not write the empty slot over it; otherwise a clip
// missing for one run would be lost from the settings for good.
TEST_F(PresentationSettings, SlotNamingADeletedFileIsDroppedButItsPathIsKept) {
  const std::wstring gone = MakeClip("gone.mp4");
  const std::string config = StandardConfig("", "two=" + platform::ToUtf8(gone) + "\n");
  // Has to come after MakeClip and before OpenDialog: the path must be a real one whose file is
  // gone by the time the settings are read.
  std::filesystem::remove(std::filesystem::path(gone));
  OpenDialog(config);
  EXPECT_EQ(dlg->m_strWaitList[1], L"");
  EXPECT_EQ(dlg->GetDlgItemText(IDC_WAIT_EDIT2), L"");
  CloseDialog();
  EXPECT_TRUE(ConfigHasKey(kSectionWaitList, L"two"));
  EXPECT_EQ(ConfigValue(kSectionWaitList, L"two"), gone);
}

TEST_F(PresentationSettings, MissingFileIsReportedAndTheDefaultsTakeEffect) {
  std::filesystem::remove_all("Bin");
  // The folder is put back empty, so that only the file is missing when Create reads the settings.
  std::filesystem::create_directories("Bin");
  CloseDialog();
  dlg = std::make_unique<COrvantaDlg>();
  app.m_pMainWnd = dlg.get();
  boxes.clear();
  ASSERT_TRUE(dlg->Create(IDD_ORVANTA_DIALOG));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, std::wstring(L"文件不存在:") + settings::kConfigFilePath);
  EXPECT_EQ(boxes[0].caption, L"信息提示");
  int notOpen = 0;
  // Counts this one text only, as the box for the missing file is in the list too. Each of the
  // fifteen reads reports its own failure and then falls back to its default.
  for (const auto& box : boxes) notOpen += box.text == L"请先执行Open操作";
  EXPECT_EQ(notOpen, 15);  // ten slots and five settings
  EXPECT_EQ(dlg->m_nResetComSecond, 10);
  EXPECT_EQ(dlg->m_nWaitTime, 0);
}

TEST_F(PresentationSettings, AutomaticStartAtOnceOrAfterTheDelay) {
  OpenDialog(StandardConfig("StartPlay=1\nDelayPlay=0\n"));
  EXPECT_TRUE(dlg->m_dlgPlay.IsWindowVisible());
  EXPECT_EQ(ClipName(OpenedClips().at(0)), L"W1");

  OpenDialog(StandardConfig("StartPlay=1\nDelayPlay=5\n"));
  EXPECT_FALSE(dlg->m_dlgPlay.IsWindowVisible());
  // DelayPlay is in seconds and the timer in milliseconds: 5 becomes 5000. The two steps below,
  // 4999 and then 1, pin the start to that exact moment.
  EXPECT_EQ(fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_DELAYED_START), 5000u);
  fw::null::AdvanceTime(4999);
  EXPECT_FALSE(dlg->m_dlgPlay.IsWindowVisible());
  fw::null::AdvanceTime(1);
  EXPECT_TRUE(dlg->m_dlgPlay.IsWindowVisible());
  // The delay timer must stop itself when it fires, or it would ask for a start again every five
  // seconds.
  EXPECT_FALSE(TimerRunning(TIMER_DELAYED_START));

  // Start pressed during the delay starts at once; the timer then changes nothing.
  OpenDialog(StandardConfig("StartPlay=1\nDelayPlay=5\n"));
  Start();
  EXPECT_EQ(OpenedClips().size(), 1u);
  fw::null::AdvanceTime(5000);
  EXPECT_EQ(OpenedClips().size(), 1u);

  // The delay counts only together with StartPlay=1; by itself it sets no timer.
  OpenDialog(StandardConfig("StartPlay=0\nDelayPlay=5\n"));
  EXPECT_FALSE(TimerRunning(TIMER_DELAYED_START));
  EXPECT_FALSE(dlg->m_dlgPlay.IsWindowVisible());
}

// A wait of 0 does not skip the waiting state. It still runs through the timer, whose period
// Windows raises to at least 10 ms, so standby returns on that tick and not inside the clip's end.
TEST_F(PresentationSettings, WaitTimeZeroReturnsToStandbyRightAfterTheSensorClip) {
  OpenDialog(StandardConfig("WaitTime=0\n"));
  EXPECT_EQ(dlg->m_nWaitTime, 0);
  Start();
  Trigger();
  // Presence has to end before the clip does; while it holds, the end of S1 would open S2 and no
  // wait would begin.
  FireTimer(TIMER_PRESENCE_HOLD);
  EndClip();
  EXPECT_EQ(fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_SENSOR_WAIT), 10u);  // the shortest
  fw::null::AdvanceTime(10);
  EXPECT_EQ(ClipName(OpenedClips().back()), L"W3");
}

}  // namespace
}  // namespace producttest
