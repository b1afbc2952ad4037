// The window layer's contract, checked the same way on every backend (built once per
// backend with that backend's driver): message maps, data exchange, radio groups, timers,
// hot-key messages, modal runs, deferred child visibility and messages between threads.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "conformance_dialog.h"
#include "conformance_driver.h"
#include "framework/detail/backend.h"
#include "framework/message_box.h"
#include "framework/messages.h"

namespace fwconf {
namespace {

using namespace std::chrono_literals;

struct Box {
  std::wstring text, caption;
  UINT type;
};

// Gives each case a fresh backend with the shared template registered. Message boxes are recorded
// in boxes and answered with IDOK instead of being shown, so a failed validation cannot stall a
// case waiting for a click.
class Conformance : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpBackend();
    fw::RegisterDialogTemplate(kTemplate);
    // The hook captures this fixture, so TearDown has to put the previous hook back before the
    // fixture is destroyed.
    previous_ =
        fw::SetMessageBoxHook([this](HWND, std::wstring_view t, std::wstring_view c, UINT ty) {
          // The text and caption arrive as views, so they are copied into strings that stay valid
          // after the hook returns.
          boxes.push_back({std::wstring(t), std::wstring(c), ty});
          return IDOK;
        });
  }
  void TearDown() override {
    fw::SetMessageBoxHook(std::move(previous_));
    TearDownBackend();
  }
  // A modeless dialog, shown and in front (the focus lives in the active window).
  void Open(ConformanceDialog& dlg) {
    ASSERT_TRUE(dlg.Create(kDialogId));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetForegroundWindow();
    // The condition is never true, so this just runs the loop for 20 ms to let messages from
    // creating and showing the dialog pass before a case starts.
    PumpUntil([] { return false; }, 20ms);
  }
  void Click(const ConformanceDialog& dlg, int id) {
    fw::detail::ClickControl(dlg.GetSafeHwnd(), id);
  }
  std::vector<Box> boxes;

 private:
  fw::MessageBoxHook previous_;
};

TEST_F(Conformance, MessageMapDispatchesClicksCustomMessagesAndFallsBackToBase) {
  ConformanceDialog dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  Click(dlg, kButtonOther);
  Click(dlg, kButtonGo);
  // The handler answers wParam + 1, so 41 gives 42. The negative LPARAM must keep its sign to be
  // recorded as custom41:-2.
  EXPECT_EQ(dlg.SendMessage(kMsgCustom, 41, -2), 42);
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"other", L"go", L"custom41:-2"}));
  // IDCANCEL is not in the class's map: the base dialog cancels (the close box does too).
  dlg.SendMessage(WM_CLOSE);
  EXPECT_EQ(dlg.events.back(), L"cancel");
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_NE(dlg.GetSafeHwnd(), nullptr);  // a modeless dialog stays, hidden
}

TEST_F(Conformance, DataExchangeFillsReadsAndStopsAtTheFirstFailure) {
  ConformanceDialog dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  EXPECT_EQ(dlg.GetDlgItemText(kEditNumber), L"7");  // OnInitDialog filled the controls
  EXPECT_EQ(dlg.GetDlgItemText(kEditHour), L"3");

  // One row of input for both edits and the state expected after reading them. numberAfter and
  // hourAfter show how far the exchange got: 1001 converts and is stored before the range check
  // rejects it, while abc fails to convert and leaves the 7. In both rows the hour stays 3,
  // because the exchange stops at the number.
  struct Case {
    const wchar_t* number;
    const wchar_t* hour;
    bool ok;
    int numberAfter;
    UINT hourAfter;
    const wchar_t* message;
    int focus;
  } cases[] = {
      {L"12", L"5", true, 12, 5, nullptr, 0},
      {L" 15 ", L"+6", true, 15, 6, nullptr, 0},
      {L" 15 ", L"24", true, 15, 24, nullptr, 0},
      {L"1001", L"9", false, 1001, 3, L"请输入一个介于 0 和 1000 之间的整数。", kEditNumber},
      {L"1200", L"9", false, 1200, 3, L"请输入一个介于 0 和 1000 之间的整数。", kEditNumber},
      {L"abc", L"9", false, 7, 3, L"请输入一个整数。", kEditNumber},
      {L"", L"9", false, 7, 3, L"请输入一个整数。", kEditNumber},
      {L"99999999999", L"9", false, 7, 3, L"请输入一个整数。", kEditNumber},
      {L"8", L"25", false, 8, 25, L"请输入一个介于 0 和 24 之间的整数。", kEditHour},
      {L"8", L"-1", false, 8, 3, L"请输入一个正整数。", kEditHour},
  };
  for (const Case& c : cases) {
    // Resetting the members and the recorded boxes keeps each row independent, so a value left at
    // 7 or 3 proves that this row did not store anything.
    dlg.m_number = 7;
    dlg.m_hour = 3;
    boxes.clear();
    dlg.SetDlgItemText(kEditNumber, c.number);
    dlg.SetDlgItemText(kEditHour, c.hour);
    EXPECT_EQ(dlg.UpdateData(TRUE) != FALSE, c.ok) << c.number << " " << c.hour;
    EXPECT_EQ(dlg.m_number, c.numberAfter) << c.number;
    EXPECT_EQ(dlg.m_hour, c.hourAfter) << c.hour;
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    // An assertion that ends the test here protects the reads of boxes[0] below. It also checks
    // that one failure leads to one box, not a second one for the hour.
    ASSERT_EQ(boxes.size(), 1u) << c.number << " " << c.hour;
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].caption, L"Orvanta");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    // The failed control has the focus.
    EXPECT_EQ(fw::detail::FocusedControlId(dlg.GetSafeHwnd()), c.focus) << c.number;
  }
  // The opposite direction: FALSE copies the members into the controls, and zero has to appear as
  // the text 0 rather than as an empty edit.
  dlg.m_number = 640;
  dlg.m_hour = 0;
  EXPECT_TRUE(dlg.UpdateData(FALSE));
  EXPECT_EQ(dlg.GetDlgItemText(kEditNumber), L"640");
  EXPECT_EQ(dlg.GetDlgItemText(kEditHour), L"0");
}

TEST_F(Conformance, AutoRadioButtonsAreExclusiveWithinTheirGroupOnly) {
  ConformanceDialog dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  // The check box is ticked first. Its WS_GROUP style in the template closes the group that starts
  // at kRadioA, so the two radio clicks that follow must leave it ticked.
  Click(dlg, kCheck);
  Click(dlg, kRadioA);
  Click(dlg, kRadioB);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioA), BST_UNCHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
  Click(dlg, kCheck);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_UNCHECKED);
}

TEST_F(Conformance, TimersFireInPeriodOrderUntilKilled) {
  ConformanceDialog dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  dlg.SetTimer(1, 300);
  dlg.SetTimer(2, 100);
  // 350 ms covers the first 300 ms tick and three 100 ms ticks. The wait below then allows up to 5
  // s for both events to arrive, so a slow backend does not fail the case.
  LetTimePass(350ms);
  const auto fired = [&](const wchar_t* what) {
    return std::find(dlg.events.begin(), dlg.events.end(), what) != dlg.events.end();
  };
  EXPECT_TRUE(PumpUntil([&] { return fired(L"timer1") && fired(L"timer2"); }, 5s));
  ASSERT_FALSE(dlg.events.empty());
  EXPECT_EQ(dlg.events.front(), L"timer2");  // the shorter period comes first
  EXPECT_TRUE(dlg.KillTimer(1));
  EXPECT_TRUE(dlg.KillTimer(2));
  // The count is taken after both timers are killed. The following 400 ms is longer than either
  // period, so a timer that was still alive would add an event.
  const std::size_t before = dlg.events.size();
  LetTimePass(400ms);
  EXPECT_EQ(dlg.events.size(), before);
}

TEST_F(Conformance, HotKeyMessagesReachTheMapAndRegistrationsAreReleased) {
  ConformanceDialog dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  EXPECT_TRUE(dlg.RegisterHotKey(0x10, MOD_SHIFT, VK_OEM_6));
  // The message is sent by hand with a different key from the registered one, which checks the
  // unpacking alone: id 0x10 is recorded as 16, the low word MOD_SHIFT as 4 and the high word
  // VK_OEM_4 as 219.
  dlg.SendMessage(WM_HOTKEY, 0x10, MAKELPARAM(MOD_SHIFT, VK_OEM_4));
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"hotkey16:4:219"}));
  EXPECT_TRUE(dlg.UnregisterHotKey(0x10));
  EXPECT_FALSE(dlg.UnregisterHotKey(0x10));
  // Released: the combination can be registered again.
  EXPECT_TRUE(dlg.RegisterHotKey(0x11, MOD_SHIFT, VK_OEM_6));
  EXPECT_TRUE(dlg.UnregisterHotKey(0x11));
}

TEST_F(Conformance, ModalRunEndsWithTheResultAndDataOfItsStep) {
  ConformanceDialog dlg;
  // The step acts as the user while DoModal is running. OK has to read the edit before the window
  // goes, which is why m_number is expected to be 55 although the handle is already null
  // afterwards.
  dlg.modalStep = [](ConformanceDialog& d) {
    EXPECT_TRUE(d.IsModal());
    d.SetDlgItemText(kEditNumber, L"55");
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_number, 55);
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(dlg.IsModal());

  ConformanceDialog other;
  other.modalStep = [](ConformanceDialog& d) { d.SendMessage(WM_CLOSE); };
  EXPECT_EQ(other.DoModal(), IDCANCEL);
  EXPECT_EQ(other.events, (std::vector<std::wstring>{L"cancel"}));
}

TEST_F(Conformance, AHideAndShowInsideOneHandlerNeverReachesTheScreen) {
  ConformanceDialog dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  fw::CWnd child;
  ASSERT_TRUE(
      child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &dlg, 300));
  PumpUntil([] { return false; }, 20ms);
  // A handler that hides and shows again: the screen keeps showing it.
  struct Flicker : fw::CWnd {
    fw::CWnd* target = nullptr;
    // Starts as TRUE so that the later EXPECT_FALSE also fails if the handler never ran.
    BOOL visibleMidway = TRUE;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      // Other messages, including those sent during creation, need the base class's handling.
      if (message != WM_USER) return CWnd::WindowProc(message, wParam, lParam);
      target->ShowWindow(SW_HIDE);
      visibleMidway = target->IsWindowVisible();
      target->ShowWindow(SW_SHOW);
      return 0;
    }
  } flicker;
  flicker.target = &child;
  ASSERT_TRUE(flicker.Create(nullptr, L"", WS_CHILD, RECT{}, &dlg, 301));
  flicker.SendMessage(WM_USER);
  // Gives a backend that defers visibility changes time to apply them, so that a hide leaking to
  // the screen would be counted below.
  PumpUntil([] { return false; }, 20ms);
  EXPECT_FALSE(flicker.visibleMidway);  // the wanted state changes at once
  EXPECT_TRUE(child.IsWindowVisible());
  EXPECT_EQ(ScreenHideCount(child.GetSafeHwnd()), 0);
  child.ShowWindow(SW_HIDE);  // outside any handler: at once
  EXPECT_EQ(ScreenHideCount(child.GetSafeHwnd()), 1);
}

TEST_F(Conformance, PostedMessagesRunInOrderAndNotAfterTheWindowWent) {
  ConformanceDialog dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  EXPECT_TRUE(dlg.PostMessage(kMsgCustom, 1, 0));
  EXPECT_TRUE(fw::PostMessageTo(dlg.GetSafeHwnd(), kMsgCustom, 2, 0));
  // Posting only queues the messages, so nothing may be recorded until the loop runs.
  EXPECT_TRUE(dlg.events.empty());
  EXPECT_TRUE(PumpUntil([&] { return dlg.events.size() >= 2; }, 5s));
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"custom1:0", L"custom2:0"}));
  // The handle is copied before the window is destroyed, because the dialog object gives it up
  // then and the stale value is what the next two calls need.
  const HWND gone = dlg.GetSafeHwnd();
  dlg.DestroyWindow();
  EXPECT_FALSE(fw::PostMessageTo(gone, kMsgCustom, 3, 0));
  EXPECT_EQ(fw::SendMessageTo(gone, kMsgCustom, 3, 0), 0);
}

TEST_F(Conformance, AWindowsDestroyComesAfterItsPopupsWentAndBeforeItsChildrenGo) {
  ConformanceDialog dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  fw::CWnd child;
  ASSERT_TRUE(
      child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &dlg, 300));
  ConformanceDialog popup(kDialogId, &dlg);
  ASSERT_TRUE(popup.Create(kDialogId, &dlg));
  dlg.watchedChild = &child;
  dlg.watchedPopup = &popup;
  // Destroying the dialog takes both other windows with it. At the moment of its own destroy
  // message the child must still have a handle (1) and the popup must have lost its handle (0).
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.events, std::vector<std::wstring>{L"destroy child:1 popup:0"});
  EXPECT_EQ(child.GetSafeHwnd(), nullptr);
  EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
}

TEST_F(Conformance, CrossThreadSendRunsOnTheUiThreadAndWaitsForTheResult) {
  ConformanceDialog dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  // -1 means that no answer has come yet. It cannot be confused with the real result, which is 9 +
  // 1 = 10.
  std::atomic<LRESULT> answer{-1};
  std::thread worker([&] { answer = fw::SendMessageTo(dlg.GetSafeHwnd(), kMsgCustom, 9, 1); });
  // The worker is blocked in its send until this thread handles the message, so the loop must run
  // before the join. Joining first would leave both threads waiting for each other.
  EXPECT_TRUE(PumpUntil([&] { return answer.load() != -1; }, 5s));
  worker.join();
  EXPECT_EQ(answer.load(), 10);
  EXPECT_EQ(dlg.events.back(), L"custom9:1");
  EXPECT_EQ(fw::SendMessageTo(dlg.GetSafeHwnd(), kMsgCustom, 1, 1), 2);  // UI thread: direct
}

}  // namespace
}  // namespace fwconf
