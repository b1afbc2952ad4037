// What only the null backend offers its tests: the emulated dialog keyboard driven by
// injected keys, the manual clock, hot keys held by another program, modal handlers and
// ending the message loop. The contract all backends share is in tests/conformance.
#include "framework/null/null_backend.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "conformance_dialog.h"
#include "framework/messages.h"
#include "framework/system.h"

namespace {

using namespace fwconf;

class NullBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::null::Reset();
    fw::RegisterDialogTemplate(kTemplate);
  }
  void TearDown() override { fw::null::Reset(); }
};

TEST_F(NullBackend, DialogKeyboardAndPreTranslateOverride) {
  ConformanceDialog dlg;
  ASSERT_TRUE(dlg.Create(kDialogId));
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

TEST_F(NullBackend, TimersFireOnTheManualClockInOrderUntilKilled) {
  ConformanceDialog dlg;
  ASSERT_TRUE(dlg.Create(kDialogId));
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
  ConformanceDialog dlg;
  ASSERT_TRUE(dlg.Create(kDialogId));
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
  ConformanceDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_number, 55);
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);

  fw::null::SetModalHandler([](fw::CDialog&) {});
  ConformanceDialog other;
  EXPECT_EQ(other.DoModal(), IDCANCEL);
}

TEST_F(NullBackend, EndingTheLoopReleasesAWaitingSenderAndTheUiThreadStillSendsDirectly) {
  ConformanceDialog dlg;
  ASSERT_TRUE(dlg.Create(kDialogId));
  std::atomic<bool> returned{false};
  std::thread blocked([&] {
    fw::SendMessageTo(dlg.GetSafeHwnd(), kMsgCustom, 1, 1);
    returned = true;
  });
  while (!returned) {
    fw::null::EndMessageLoop();  // cancels the waiting sender whenever it got queued
    std::this_thread::yield();
  }
  blocked.join();
  EXPECT_TRUE(dlg.events.empty());  // the cancelled send ran no handler
  EXPECT_EQ(fw::SendMessageTo(dlg.GetSafeHwnd(), kMsgCustom, 1, 1), 2);  // UI thread: direct
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"custom1:1"}));
}

TEST_F(NullBackend, AtomsAreStableAndAboveC000) {
  const ATOM a = fw::GlobalAddAtom(L"{");
  EXPECT_GE(a, 0xC000);
  EXPECT_EQ(fw::GlobalAddAtom(L"{"), a);
  EXPECT_NE(fw::GlobalAddAtom(L"}"), a);
}

}  // namespace
