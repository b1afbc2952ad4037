// The window layer's portable behaviour on the null backend: message maps, data exchange,
// the dialog keyboard, timers, hot keys, modal runs and the cross-thread send.
#include "framework/null/null_backend.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/message_box.h"
#include "framework/messages.h"
#include "framework/system.h"
#include "test_dialog.h"

namespace {

using namespace fwtest;
using namespace std::chrono_literals;

struct Box {
  std::wstring text, caption;
  UINT type;
};

class NullBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::null::Reset();
    fw::RegisterDialogTemplate(kTemplate);
    previous_ =
        fw::SetMessageBoxHook([this](HWND, std::wstring_view t, std::wstring_view c, UINT ty) {
          boxes.push_back({std::wstring(t), std::wstring(c), ty});
          return IDOK;
        });
  }
  void TearDown() override {
    fw::SetMessageBoxHook(std::move(previous_));
    fw::null::Reset();
  }
  std::vector<Box> boxes;

 private:
  fw::MessageBoxHook previous_;
};

TEST_F(NullBackend, MessageMapDispatchesClicksCustomMessagesAndFallsBackToBase) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  fw::null::ClickButton(dlg.GetSafeHwnd(), kButtonOther);
  fw::null::ClickButton(dlg.GetSafeHwnd(), kButtonGo);
  EXPECT_EQ(dlg.SendMessage(WM_USER + 5, 41, -2), 42);
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"other", L"go", L"custom41:-2"}));
  // IDCANCEL is not in the class's map: the base dialog cancels.
  fw::null::Close(dlg.GetSafeHwnd());
  EXPECT_EQ(dlg.events.back(), L"cancel");
}

TEST_F(NullBackend, DataExchangeFillsReadsAndStopsAtTheFirstFailure) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  EXPECT_EQ(dlg.GetDlgItemText(kEditNumber), L"7");  // OnInitDialog filled the controls
  EXPECT_EQ(dlg.GetDlgItemText(kEditHour), L"3");

  struct Case {
    const wchar_t* number;
    const wchar_t* hour;
    bool ok;
    int number_after;
    UINT hour_after;
    const wchar_t* message;
    int focus;
  } cases[] = {
      {L"12", L"5", true, 12, 5, nullptr, 0},
      {L" 15 ", L"+6", true, 15, 6, nullptr, 0},
      {L"1200", L"9", false, 1200, 3, L"请输入一个介于 0 和 1000 之间的整数。", kEditNumber},
      {L"abc", L"9", false, 7, 3, L"请输入一个整数。", kEditNumber},
      {L"", L"9", false, 7, 3, L"请输入一个整数。", kEditNumber},
      {L"99999999999", L"9", false, 7, 3, L"请输入一个整数。", kEditNumber},
      {L"8", L"25", false, 8, 25, L"请输入一个介于 0 和 24 之间的整数。", kEditHour},
      {L"8", L"-1", false, 8, 3, L"请输入一个正整数。", kEditHour},
  };
  for (const Case& c : cases) {
    dlg.m_number = 7;
    dlg.m_hour = 3;
    boxes.clear();
    dlg.SetDlgItemText(kEditNumber, c.number);
    dlg.SetDlgItemText(kEditHour, c.hour);
    EXPECT_EQ(dlg.UpdateData(TRUE) != FALSE, c.ok) << c.number << " " << c.hour;
    EXPECT_EQ(dlg.m_number, c.number_after) << c.number;
    EXPECT_EQ(dlg.m_hour, c.hour_after) << c.hour;
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.number << " " << c.hour;
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
      EXPECT_EQ(fw::null::FocusedControlId(dlg.GetSafeHwnd()), c.focus);
    }
  }
}

TEST_F(NullBackend, DialogKeyboardAndPreTranslateOverride) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  dlg.SetItemFocus(kEditNumber);
  fw::null::KeyDown(dlg.GetSafeHwnd(), VK_RETURN);  // default button
  dlg.SetItemFocus(kButtonOther);
  fw::null::KeyDown(dlg.GetSafeHwnd(), VK_SPACE);   // focused button
  fw::null::KeyDown(dlg.GetSafeHwnd(), VK_RETURN);  // focused push button wins over default
  dlg.swallowEnter = true;
  fw::null::KeyDown(dlg.GetSafeHwnd(), VK_RETURN);  // turned into nothing
  fw::null::KeyDown(dlg.GetSafeHwnd(), VK_ESCAPE);
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"go", L"other", L"other", L"cancel"}));
}

TEST_F(NullBackend, AutoRadioButtonsAreExclusiveWithinTheirGroupOnly) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  fw::null::ClickButton(dlg.GetSafeHwnd(), kCheck);
  fw::null::ClickButton(dlg.GetSafeHwnd(), kRadioA);
  fw::null::ClickButton(dlg.GetSafeHwnd(), kRadioB);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioA), BST_UNCHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
  fw::null::ClickButton(dlg.GetSafeHwnd(), kCheck);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_UNCHECKED);
}

TEST_F(NullBackend, TimersFireOnTheManualClockInOrderUntilKilled) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  dlg.SetTimer(1, 3000);
  dlg.SetTimer(2, 1000);
  dlg.SetTimer(4, 0);  // the shortest period, not "never"
  EXPECT_EQ(fw::null::TimerPeriod(dlg.GetSafeHwnd(), 4), 10u);
  dlg.KillTimer(4);
  fw::null::AdvanceTime(2999);
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"timer2", L"timer2"}));
  dlg.SetTimer(2, 1000);  // restarting moves the due time
  fw::null::AdvanceTime(1);
  EXPECT_EQ(dlg.events.back(), L"timer1");
  dlg.KillTimer(1);
  dlg.KillTimer(2);
  fw::null::AdvanceTime(10000);
  EXPECT_EQ(dlg.events.size(), 3u);
  EXPECT_FALSE(fw::null::IsTimerRunning(dlg.GetSafeHwnd(), 1));
}

TEST_F(NullBackend, HotKeysAreDeliveredAndCanBeHeldByAnotherProgram) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  fw::null::SetHotKeyHeldElsewhere(0, VK_RETURN, true);
  EXPECT_FALSE(dlg.RegisterHotKey(3, 0, VK_RETURN));
  EXPECT_TRUE(dlg.RegisterHotKey(0x10, MOD_SHIFT, VK_OEM_4));
  EXPECT_FALSE(fw::null::PressHotKey(0, VK_RETURN));
  EXPECT_TRUE(fw::null::PressHotKey(MOD_SHIFT, VK_OEM_4));
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"hotkey16:4:219"}));
  EXPECT_TRUE(dlg.UnregisterHotKey(0x10));
  EXPECT_FALSE(fw::null::IsHotKeyRegistered(MOD_SHIFT, VK_OEM_4));
}

TEST_F(NullBackend, ModalRunEndsWithTheHandlersResultOrCancel) {
  fw::null::SetModalHandler([](fw::CDialog& d) {
    d.SetDlgItemText(kEditNumber, L"55");
    fw::null::KeyDown(d.GetSafeHwnd(), VK_RETURN);  // default button "go", not OK
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  TestDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_number, 55);
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);

  fw::null::SetModalHandler([](fw::CDialog&) {});
  TestDialog other;
  EXPECT_EQ(other.DoModal(), IDCANCEL);
}

TEST_F(NullBackend, HideAndShowInsideOneHandlerNeverReachTheScreen) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  fw::CWnd child;
  ASSERT_TRUE(
      child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &dlg, 300));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(fw::null::IsShownOnScreen(child.GetSafeHwnd()));
  // A handler that hides and shows again: the screen keeps showing it.
  fw::null::SetModalHandler(nullptr);
  struct Flicker : fw::CWnd {
    fw::CWnd* target = nullptr;
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
      if (message == WM_USER) {
        target->ShowWindow(SW_HIDE);
        EXPECT_FALSE(target->IsWindowVisible());
        target->ShowWindow(SW_SHOW);
      }
      return 0;
    }
  } flicker;
  flicker.target = &child;
  ASSERT_TRUE(flicker.Create(nullptr, L"", 0, RECT{}, nullptr, 0));
  flicker.SendMessage(WM_USER);
  EXPECT_EQ(fw::null::ScreenHideCount(child.GetSafeHwnd()), 0);
  child.ShowWindow(SW_HIDE);
  EXPECT_EQ(fw::null::ScreenHideCount(child.GetSafeHwnd()), 1);
}

TEST_F(NullBackend, CrossThreadSendWaitsForTheUiThreadAndEndsWithTheLoop) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  std::atomic<LRESULT> answer{-1};
  std::thread worker([&] { answer = fw::SendMessageTo(dlg.GetSafeHwnd(), WM_USER + 5, 9, 1); });
  EXPECT_TRUE(fw::null::PumpUntil([&] { return answer.load() != -1; }, 5s));
  worker.join();
  EXPECT_EQ(answer.load(), 10);
  EXPECT_EQ(dlg.events.back(), L"custom9:1");

  std::atomic<bool> returned{false};
  std::thread blocked([&] {
    fw::SendMessageTo(dlg.GetSafeHwnd(), WM_USER + 5, 1, 1);
    returned = true;
  });
  while (!returned) {
    fw::null::EndMessageLoop();  // cancels the waiting sender whenever it got queued
    std::this_thread::yield();
  }
  blocked.join();
  EXPECT_EQ(fw::SendMessageTo(dlg.GetSafeHwnd(), WM_USER + 5, 1, 1), 2);  // UI thread: direct
  EXPECT_EQ(dlg.events.back(), L"custom1:1");
  EXPECT_EQ(dlg.events.size(), 2u);
}

TEST_F(NullBackend, PostedMessagesRunInOrderWhenPumped) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  EXPECT_TRUE(dlg.PostMessage(WM_USER + 5, 1, 0));
  EXPECT_TRUE(fw::PostMessageTo(dlg.GetSafeHwnd(), WM_USER + 5, 2, 0));
  EXPECT_TRUE(dlg.events.empty());
  fw::null::PumpMessages();
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"custom1:0", L"custom2:0"}));
  const HWND gone = dlg.GetSafeHwnd();
  dlg.DestroyWindow();
  EXPECT_FALSE(fw::PostMessageTo(gone, WM_USER + 5, 3, 0));
  EXPECT_EQ(fw::SendMessageTo(gone, WM_USER + 5, 3, 0), 0);
}

TEST_F(NullBackend, AtomsAreStableAndAboveC000) {
  const ATOM a = fw::GlobalAddAtom(L"{");
  EXPECT_GE(a, 0xC000);
  EXPECT_EQ(fw::GlobalAddAtom(L"{"), a);
  EXPECT_NE(fw::GlobalAddAtom(L"}"), a);
}

}  // namespace
