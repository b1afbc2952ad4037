// The real message loop under Wine: timers, modal runs, messages from other threads, hot
// keys, deferred visibility of child windows, background erasing and destruction.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/detail/backend.h"
#include "framework/messages.h"
#include "framework/native_window.h"
#include "win32_fixture.h"
#include "win32_test_dialog.h"

namespace fwtest {
namespace {

using namespace std::chrono_literals;

TEST_F(Win32Framework, TimersFireThroughTheLoopUntilKilled) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  EXPECT_EQ(dlg.SetTimer(1, 30), 1u);
  EXPECT_EQ(dlg.SetTimer(2, 10), 2u);
  // Two ticks of each prove that the timers repeat. Windows hands out WM_TIMER when the queue is
  // read, so none would be logged without pumping.
  ASSERT_TRUE(
      Pump([&] { return Count(dlg.events, L"timer1") >= 2 && Count(dlg.events, L"timer2") >= 2; }));
  EXPECT_TRUE(dlg.KillTimer(2));
  EXPECT_FALSE(dlg.KillTimer(2));
  // Taken after the kill with no pumping in between, so any later growth would come from a timer
  // that survived it.
  const int fastBefore = Count(dlg.events, L"timer2");
  const int slowBefore = Count(dlg.events, L"timer1");
  // Three more ticks of the 30 ms timer take about 90 ms, time enough for a live 10 ms timer to
  // fire several times.
  ASSERT_TRUE(Pump([&] { return Count(dlg.events, L"timer1") >= slowBefore + 3; }));
  EXPECT_EQ(Count(dlg.events, L"timer2"), fastBefore);
  EXPECT_TRUE(dlg.KillTimer(1));
  fw::CWnd unmade;
  EXPECT_EQ(unmade.SetTimer(1, 10), 0u);
}

TEST_F(Win32Framework, ModalDialogEndedFromATimerWhileModelessOnesAreServed) {
  WinTestDialog owner;
  ASSERT_TRUE(owner.Create(kWinDialogId));
  owner.ShowWindow(SW_SHOW);
  WinTestDialog modeless;
  ASSERT_TRUE(modeless.Create(kWinDialogId, &owner));
  modeless.SetTimer(3, 15);

  WinTestDialog modal(kWinDialogId, &owner);
  // Both flags start at the opposite of the expected value, so the checks fail if the timer
  // handler never runs.
  BOOL ownerEnabledDuringRun = TRUE;
  BOOL modalVisibleDuringRun = FALSE;
  // DoModal blocks until the dialog ends, so whatever must happen during the run is hooked up
  // beforehand. The timers have to wait for this callback, when the window exists.
  modal.onInit = [](WinTestDialog& d) {
    d.SetTimer(7, 20);
    d.SetTimer(9, 5000);  // a safety net: ends the run as a failure
  };
  modal.onTimer = [&](WinTestDialog& d, UINT_PTR id) {
    if (id == 7) {
      ownerEnabledDuringRun = ::IsWindowEnabled(owner.GetSafeHwnd());
      modalVisibleDuringRun = d.IsWindowVisible();
    }
    if (id == 9) d.EndDialog(-9);
  };
  modal.endTimer = 7;
  modal.endResult = 42;
  // Ends only once the modeless dialog's timer has also fired inside the modal loop.
  const std::size_t modelessBefore = modeless.events.size();
  // Nothing is pumped between taking the count and DoModal, so growth can only come from messages
  // served during the modal run.
  modal.endWhen = [&] { return modeless.events.size() > modelessBefore; };

  EXPECT_EQ(modal.DoModal(), 42);
  EXPECT_EQ(modal.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(ownerEnabledDuringRun);
  EXPECT_TRUE(modalVisibleDuringRun);
  // The owner has to be enabled again after the run, or it would take no more mouse or keyboard
  // input.
  EXPECT_TRUE(::IsWindowEnabled(owner.GetSafeHwnd()));
  EXPECT_FALSE(modal.IsModal());
  EXPECT_EQ(modal.events.front(), L"init");
  EXPECT_EQ(modal.events.back(), L"destroy");
}

TEST_F(Win32Framework, ModalDialogKeysAndEndingBeforeItShows) {
  // Esc reaches the modal dialog through our loop's PreTranslateMessage walk.
  WinTestDialog modal;
  // The key is posted before the modal loop starts and waits in the queue until the loop fetches
  // it.
  modal.onInit = [](WinTestDialog& d) {
    d.SetTimer(9, 5000);
    ::PostMessageW(d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  };
  // Timer 9 is the fallback: if Esc gets lost, the run ends after 5 seconds with -9, which cannot
  // be mistaken for IDCANCEL.
  modal.endTimer = 9;
  modal.endResult = -9;
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_EQ(Count(modal.events, L"cancel"), 1);

  // Ended inside OnInitDialog: never shown, the result stands.
  WinTestDialog quick;
  // No fallback timer here: an EndDialog forgotten during initialising would leave DoModal
  // running.
  quick.onInit = [](WinTestDialog& d) { d.EndDialog(77); };
  EXPECT_EQ(quick.DoModal(), 77);
  EXPECT_EQ(quick.GetSafeHwnd(), nullptr);
}

TEST_F(Win32Framework, CrossThreadSendRunsOnTheUiThreadWhilePumping) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  const HWND hwnd = dlg.GetSafeHwnd();
  // -1 stands for no answer yet; the handler's reply to wParam 9 is 10.
  std::atomic<LRESULT> answer{-1};
  std::thread worker([&] { answer = fw::SendMessageTo(hwnd, kMsgCustom, 9, 1); });
  // The worker is blocked until this thread handles its message, so pumping has to come before
  // join; the other way round, both would wait forever.
  EXPECT_TRUE(Pump([&] { return answer.load() != -1; }));
  worker.join();
  EXPECT_EQ(answer.load(), 10);
  EXPECT_EQ(dlg.events.back(), L"custom9:1");
  // back() on an empty vector is undefined, hence the assertion first.
  ASSERT_FALSE(dlg.handlerThreads.empty());
  EXPECT_EQ(dlg.handlerThreads.back(), std::this_thread::get_id());

  // A destroyed target answers 0 at once, without the UI thread pumping.
  dlg.DestroyWindow();
  std::atomic<bool> returned{false};
  std::atomic<LRESULT> late{-1};
  // returned is set after late, so once it reads true the answer is already stored.
  std::thread sender([&] {
    late = fw::SendMessageTo(hwnd, kMsgCustom, 1, 1);
    returned = true;
  });
  // Waits without pumping on purpose: pumping would also release a sender that was wrongly
  // waiting, and the check would pass regardless.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!returned && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(returned);
  Pump([&] { return returned.load(); });  // releases it if it did wait after all
  sender.join();
  EXPECT_EQ(late.load(), 0);
  EXPECT_EQ(fw::SendMessageTo(nullptr, kMsgCustom, 1, 1), 0);
}

TEST_F(Win32Framework, PostedMessagesRunInOrderThroughTheLoop) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  dlg.events.clear();
  EXPECT_TRUE(dlg.PostMessage(kMsgCustom, 1, 0));
  EXPECT_TRUE(fw::PostMessageTo(dlg.GetSafeHwnd(), kMsgCustom, 2, 0));
  std::thread poster([&] { fw::PostMessageTo(dlg.GetSafeHwnd(), kMsgCustom, 3, 0); });
  // Joining before any pumping makes sure the third message is queued behind the first two, which
  // fixes the order checked below.
  poster.join();
  // Posting only queues; no handler has run, not even for the posts made on this thread.
  EXPECT_TRUE(dlg.events.empty());
  ASSERT_TRUE(Pump([&] { return dlg.events.size() == 3; }));
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"custom1:0", L"custom2:0", L"custom3:0"}));
  // Saved first, because the object gives up its handle when the window is destroyed.
  const HWND gone = dlg.GetSafeHwnd();
  dlg.DestroyWindow();
  EXPECT_FALSE(fw::PostMessageTo(gone, kMsgCustom, 4, 0));
  // The id is the handle's numeric value and is available even after the window is gone.
  EXPECT_EQ(fw::GetNativeWindowId(gone), reinterpret_cast<std::uintptr_t>(gone));
}

TEST_F(Win32Framework, HotKeysAreHeldOnceAndReleasedWithTheirWindow) {
  WinTestDialog first;
  WinTestDialog second;
  ASSERT_TRUE(first.Create(kWinDialogId));
  ASSERT_TRUE(second.Create(kWinDialogId));
  const UINT mods = MOD_CONTROL | MOD_ALT;
  // Hot keys are held system-wide, so this also needs the combination to be free of other
  // programs.
  ASSERT_TRUE(first.RegisterHotKey(0x10, mods, VK_F9));
  ::SetLastError(0);
  EXPECT_FALSE(second.RegisterHotKey(0x11, mods, VK_F9));
  // The last error was zeroed just before, so this code must stem from the refused call.
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  EXPECT_FALSE(first.RegisterHotKey(0x12, mods, VK_F9));  // not twice either

  // Unregistered, the combination is free again; destroying the window frees it as well.
  EXPECT_TRUE(first.UnregisterHotKey(0x10));
  EXPECT_TRUE(second.RegisterHotKey(0x11, mods, VK_F9));
  // second now holds two combinations when it is destroyed, and first must be able to take both
  // afterwards.
  ASSERT_TRUE(second.RegisterHotKey(0x13, MOD_SHIFT, VK_OEM_4));
  second.DestroyWindow();
  EXPECT_TRUE(first.RegisterHotKey(0x10, mods, VK_F9));
  EXPECT_TRUE(first.RegisterHotKey(0x13, MOD_SHIFT, VK_OEM_4));
}

TEST_F(Win32Framework, HotKeyMessagesReachTheMap) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  dlg.ShowWindow(SW_SHOW);
  dlg.SetForegroundWindow();
  ASSERT_TRUE(dlg.RegisterHotKey(0x21, MOD_SHIFT, VK_OEM_6));
  // A key press as the input system delivers it.
  INPUT keys[4] = {};
  // Shift goes down first and comes up last. The releases matter because SendInput changes the
  // real key state, and Shift would otherwise stay pressed for later tests.
  const WORD sequence[4][2] = {
      {VK_SHIFT, 0}, {VK_OEM_6, 0}, {VK_OEM_6, KEYEVENTF_KEYUP}, {VK_SHIFT, KEYEVENTF_KEYUP}};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = sequence[i][0];
    keys[i].ki.dwFlags = sequence[i][1];
  }
  ASSERT_EQ(::SendInput(4, keys, sizeof(INPUT)), 4u);
  // Id, modifiers and key in decimal: 0x21 is 33, MOD_SHIFT is 4 and VK_OEM_6 is 0xDD, or 221.
  EXPECT_TRUE(Pump([&] { return Count(dlg.events, L"hotkey33:4:221") == 1; }));
}

TEST_F(Win32Framework, ChildVisibilityChangesWithinAHandlerReachTheScreenOnlyAsANetChange) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  dlg.ShowWindow(SW_SHOW);
  SurfaceWnd surface;
  ASSERT_TRUE(surface.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100},
                             &dlg, kSurfaceId));
  EXPECT_EQ(::GetDlgItem(dlg.GetSafeHwnd(), kSurfaceId), surface.GetSafeHwnd());
  EXPECT_EQ(surface.GetWindowText(), L"PlayCtrl");
  dlg.surface = &surface;
  const HWND native = surface.GetSafeHwnd();
  ASSERT_TRUE(::IsWindowVisible(native));
  surface.showMessages.clear();  // what its creation brought

  // Hidden and shown again in one handler: the handler sees it hidden, the screen never.
  dlg.SendMessage(kMsgFlicker);
  // Two views of the same moment: the framework already reports the requested state, while the
  // native window keeps its old one until the handler returns.
  EXPECT_FALSE(dlg.visibleMidway);
  EXPECT_TRUE(dlg.nativeVisibleMidway);
  EXPECT_TRUE(::IsWindowVisible(native));
  EXPECT_TRUE(surface.IsWindowVisible());
  // No WM_SHOWWINDOW arrived at all, so the two opposite changes cancelled out instead of being
  // applied in quick succession.
  EXPECT_TRUE(surface.showMessages.empty());

  // Hidden only: applied when the handler returns.
  dlg.SendMessage(kMsgHide);
  EXPECT_FALSE(dlg.visibleMidway);
  EXPECT_TRUE(dlg.nativeVisibleMidway);
  EXPECT_FALSE(::IsWindowVisible(native));
  EXPECT_EQ(surface.showMessages, std::vector<bool>{false});

  // Outside any handler the change is immediate; a child of a hidden dialog is not visible.
  EXPECT_FALSE(surface.ShowWindow(SW_SHOW));
  EXPECT_TRUE(::IsWindowVisible(native));
  EXPECT_EQ(surface.showMessages, (std::vector<bool>{false, true}));
  dlg.ShowWindow(SW_HIDE);
  EXPECT_FALSE(surface.IsWindowVisible());
}

TEST_F(Win32Framework, ModalRunInsideAHandlerAppliesTheChangesOfItsOwnHandlers) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  dlg.ShowWindow(SW_SHOW);
  SurfaceWnd surface;
  ASSERT_TRUE(surface.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100},
                             &dlg, kSurfaceId));
  // Reads the surface's own style bit, which, unlike IsWindowVisible, does not depend on whether
  // its parents are visible.
  const auto shownNatively = [&] {
    return (::GetWindowLongPtrW(surface.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
  };
  // The outer handler hides the surface, then runs a modal dialog: the hide is on screen
  // before the modal loop starts, and what the modal's own handlers change is on screen
  // when they return, long before the outer handler does.
  bool hiddenWhenModalStarted = false;
  bool shownInsideModal = false;
  // 0 means the modal run has not finished. Both ways of ending it give a nonzero result, so the
  // pump below can wait on this value.
  INT_PTR modalResult = 0;
  WinTestDialog modal(kWinDialogId, &dlg);
  modal.onInit = [&](WinTestDialog& d) {
    hiddenWhenModalStarted = !shownNatively();
    d.SetTimer(1, 10);
    d.SetTimer(9, 5000);
  };
  modal.onTimer = [&](WinTestDialog& d, UINT_PTR id) {
    // Takes two ticks: the first shows the surface and returns, which applies the change; the next
    // finds it visible, samples the native state and ends the run. Sampling within the first tick
    // would be too early.
    if (id == 1 && !surface.IsWindowVisible()) {
      surface.ShowWindow(SW_SHOW);
    } else if (id == 1) {
      shownInsideModal = shownNatively();
      d.EndDialog(1);
    } else if (id == 9) {
      d.EndDialog(-9);
    }
  };
  dlg.onTimer = [&](WinTestDialog& d, UINT_PTR id) {
    if (id != 4) return;
    // Killed before DoModal, whose loop also serves this dialog's timers; left running, it would
    // re-enter this handler and start the modal dialog again.
    d.KillTimer(4);
    surface.ShowWindow(SW_HIDE);
    modalResult = modal.DoModal();
  };
  dlg.SetTimer(4, 10);
  ASSERT_TRUE(Pump([&] { return modalResult != 0; }));
  EXPECT_EQ(modalResult, 1);
  EXPECT_TRUE(hiddenWhenModalStarted);
  EXPECT_TRUE(shownInsideModal);
  // The first true comes from creation, the false from the outer handler's hide and the last true
  // from the modal dialog's timer.
  EXPECT_EQ(surface.showMessages, (std::vector<bool>{true, false, true}));
}

TEST_F(Win32Framework, EraseHandlerPaintsTheRealSurface) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  SurfaceWnd surface;
  ASSERT_TRUE(surface.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, RECT{10, 10, 90, 70},
                             &dlg, kSurfaceId));
  dlg.ShowWindow(SW_SHOW);
  // Two different colours, so pixels left from the first pass cannot satisfy the second.
  for (const COLORREF color : {RGB(0, 0, 0), RGB(200, 30, 40)}) {
    surface.color = color;
    const int before = surface.erases;
    ::RedrawWindow(surface.GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_UPDATENOW);
    // The redraw flags make the erase happen inside the RedrawWindow call, so the count can be
    // compared without pumping.
    EXPECT_GT(surface.erases, before);
    const HDC dc = ::GetDC(surface.GetSafeHwnd());
    EXPECT_EQ(::GetPixel(dc, 5, 5), color);
    // The rectangle 10,10 to 90,70 is 80 by 60 pixels, which makes 79,59 its last one: the fill
    // has to reach the far corner.
    EXPECT_EQ(::GetPixel(dc, 79, 59), color);
    ::ReleaseDC(surface.GetSafeHwnd(), dc);
  }
  RECT client;
  surface.GetClientRect(&client);
  EXPECT_EQ(client.right, 80);
  EXPECT_EQ(client.bottom, 60);
  // Takes a width and a height, whereas Create above was given the edges of a rectangle.
  surface.MoveWindow(0, 0, 120, 90, TRUE);
  surface.GetClientRect(&client);
  EXPECT_EQ(client.right, 120);
  EXPECT_EQ(client.bottom, 90);
}

TEST_F(Win32Framework, DestroyingAnOwnerTakesItsOwnedDialogAndChildren) {
  // Held by pointer so that the owner can be destroyed while the objects depending on it are still
  // alive.
  auto owner = std::make_unique<WinTestDialog>();
  ASSERT_TRUE(owner->Create(kWinDialogId));
  WinTestDialog owned;
  ASSERT_TRUE(owned.Create(kWinDialogId, owner.get()));
  SurfaceWnd surface;
  ASSERT_TRUE(surface.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, owner.get(),
                             kSurfaceId));
  const HWND ownedHwnd = owned.GetSafeHwnd();
  // One call covers both relations: the owner of a pop-up and the parent of a child window.
  EXPECT_EQ(fw::detail::ParentOrOwner(ownedHwnd), owner->GetSafeHwnd());
  EXPECT_EQ(fw::detail::ParentOrOwner(surface.GetSafeHwnd()), owner->GetSafeHwnd());
  owned.SetTimer(5, 10);
  owner.reset();  // the destructor destroys the window
  // The C++ objects outlive their windows, so their handles must be cleared or later calls would
  // use dead ones.
  EXPECT_EQ(owned.GetSafeHwnd(), nullptr);
  EXPECT_EQ(surface.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(::IsWindow(ownedHwnd));
  // The handle must also be forgotten in the lookup, since Windows may reuse its value for another
  // window.
  EXPECT_EQ(fw::CWnd::FromHandle(ownedHwnd), nullptr);
  EXPECT_EQ(owned.events.back(), L"destroy");
  EXPECT_FALSE(owned.IsWindowVisible());
  EXPECT_FALSE(owned.DestroyWindow());

  // A plain window's close box destroys it (the default processing of WM_CLOSE).
  SurfaceWnd popup;
  ASSERT_TRUE(popup.Create(nullptr, L"popup", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  popup.SendMessage(WM_CLOSE);
  EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
  fw::CWnd orphan;
  // A WS_CHILD window cannot exist without a parent, so creation must fail.
  EXPECT_FALSE(orphan.Create(nullptr, L"", WS_CHILD, RECT{0, 0, 1, 1}, nullptr, 1));
}

}  // namespace
}  // namespace fwtest
