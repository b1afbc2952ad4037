// Windows of ours on a real display: timers on the GLib loop, the video child window as a
// native X window, visibility changes of children applied when the handler returns, the
// background through WM_ERASEBKGND, the cursor, destruction.
#include "framework/gtk/gtk_backend.h"
#include "framework/message_map.h"
#include "framework/messages.h"
#include "framework/native_window.h"
#include "framework/system.h"
#include "gtk_fixture.h"

namespace gtktest {
namespace {

using namespace std::chrono_literals;

constexpr UINT WM_HIDE_AND_SHOW = WM_USER + 20;
constexpr UINT WM_HIDE_ONLY = WM_USER + 21;
// PixelAt reports 0xRRGGBB, so on the screen this colour is compared with 0x2040C0.
constexpr COLORREF kFill = RGB(0x20, 0x40, 0xC0);

// The video surface: a plain child window that paints itself in one colour.
class Surface : public fw::CWnd {
 public:
  COLORREF fill = RGB(0, 0, 0);
  // Counts the handler's runs, which tells a surface that painted itself from one that merely
  // looks black.
  int erased = 0;

 protected:
  BOOL OnEraseBkgnd(fw::CDC* dc) {
    RECT r{};
    GetClientRect(&r);
    dc->FillSolidRect(r, fill);
    ++erased;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Surface, fw::CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// A popup like the playback window: owns the surface, hides and shows it in handlers.
class Player : public TestDialog {
 public:
  Player() : TestDialog(kPopupDialogId) {}
  Surface surface;
  // Kept from OnInitDialog to be compared later: the native id must not change when the window is
  // moved or shown.
  unsigned long idInsideInit = 0;
  bool paintOwnBackground = true;
  // Starts as TRUE, so the check for FALSE also fails when the handler never ran.
  BOOL visibleInsideHandler = TRUE;

 protected:
  BOOL OnInitDialog() override {
    TestDialog::OnInitDialog();
    surface.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, this, 30000);
    // The media player takes the id here, before anything is on screen.
    idInsideInit = fw::GetNativeWindowId(surface.GetSafeHwnd());
    // The pixel tests rely on these sizes: the surface covers x 20 to 219 and y 20 to 139 of the
    // popup, so (5, 5) is bare popup background and (100, 60) in the surface is its middle.
    MoveWindow(0, 0, 320, 200, TRUE);
    surface.MoveWindow(20, 20, 200, 120, TRUE);
    return TRUE;
  }
  BOOL OnEraseBkgnd(fw::CDC* dc) {
    // Passes the message on to the default handling, so that the theme's background can show.
    if (!paintOwnBackground) return static_cast<BOOL>(Default());
    RECT r{};
    GetClientRect(&r);
    dc->FillSolidRect(r, kFill);
    return TRUE;
  }
  LRESULT OnHideAndShow(WPARAM, LPARAM) {
    surface.ShowWindow(SW_HIDE);
    visibleInsideHandler = surface.IsWindowVisible();
    // What the playback window does between two clips: the next clip shows it again.
    surface.ShowWindow(SW_SHOW);
    return 0;
  }
  LRESULT OnHideOnly(WPARAM, LPARAM) {
    surface.ShowWindow(SW_HIDE);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Player, TestDialog)
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_HIDE_AND_SHOW, &Player::OnHideAndShow)
ON_MESSAGE(WM_HIDE_ONLY, &Player::OnHideOnly)
END_MESSAGE_MAP()

class Windows : public GtkBackendTest {};

TEST_F(Windows, TimersFireThroughTheLoopAndRestartStopAndDieWithTheWindow) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  EXPECT_EQ(dlg.SetTimer(1, 30), 1u);
  EXPECT_EQ(dlg.SetTimer(2, 0), 2u);  // the shortest period
  ASSERT_TRUE(PumpUntil([&] { return CountEvents(dlg, L"timer2") >= 5; }));
  EXPECT_TRUE(dlg.KillTimer(2));
  // The first call removed the timer, so there is nothing left to kill under this id.
  EXPECT_FALSE(dlg.KillTimer(2));
  ASSERT_TRUE(PumpUntil([&] { return CountEvents(dlg, L"timer1") >= 2; }));  // it repeats

  // Setting an id again restarts it: a timer set again and again never fires.
  dlg.events.clear();
  const auto start = std::chrono::steady_clock::now();
  dlg.SetTimer(3, 200);
  // Each round puts the 200 ms timer off again after about 50 ms. If setting it did not restart
  // the period, it would fire about three times within the 600 ms.
  while (std::chrono::steady_clock::now() - start < 600ms) {
    dlg.SetTimer(3, 200);
    PumpFor(50ms);
  }
  EXPECT_EQ(CountEvents(dlg, L"timer3"), 0);
  ASSERT_TRUE(PumpUntil([&] { return CountEvents(dlg, L"timer3") == 1; }));

  dlg.DestroyWindow();
  // Cleared after the destruction, so just the next 100 ms count; timer 1, with its 30 ms period,
  // would fire about three times in them if it had survived.
  dlg.events.clear();
  PumpFor(100ms);
  EXPECT_TRUE(dlg.events.empty());  // timers 1 and 3 went with the window
}

TEST_F(Windows, ATimerCanEndAModalLoop) {
  TestDialog dlg;
  dlg.endAfterTimers = 3;
  // DoModal blocks until the dialog ends, so the timer is set from an idle source that the modal
  // loop runs; before that there is no window to own the timer.
  const guint start = g_idle_add(
      [](gpointer d) -> gboolean {
        static_cast<TestDialog*>(d)->SetTimer(7, 10);
        return G_SOURCE_REMOVE;
      },
      &dlg);
  (void)start;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Exactly three: no timer message may be handled after the one that ended the dialog.
  EXPECT_EQ(CountEvents(dlg, L"timer7"), 3);
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST_F(Windows, ChildWindowIsANativeXWindowInsideItsParent) {
  Player player;
  ASSERT_TRUE(player.Create(kPopupDialogId));
  const unsigned long child = fw::GetNativeWindowId(player.surface.GetSafeHwnd());
  const unsigned long parent = fw::GetNativeWindowId(player.GetSafeHwnd());
  ASSERT_NE(child, 0u);
  ASSERT_NE(parent, 0u);
  EXPECT_EQ(player.idInsideInit, child);
  EXPECT_NE(child, parent);
  XConnection x;
  EXPECT_EQ(x.GeometryOf(child).parent, parent);
  player.ShowWindow(SW_SHOW);
  XConnection::Geometry g{};
  // The server maps and resizes in its own time, so the geometry is polled; g keeps the last
  // reading for the checks below.
  ASSERT_TRUE(PumpUntil([&] {
    g = x.GeometryOf(child);
    return g.viewable && g.width == 200 && g.height == 120;
  }));
  EXPECT_EQ(g.rootX - x.GeometryOf(parent).rootX, 20);
  RECT client{};
  player.surface.GetClientRect(&client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 120);
}

TEST_F(Windows, AHideAndShowInsideOneHandlerNeverReachesTheScreen) {
  Player player;
  ASSERT_TRUE(player.Create(kPopupDialogId));
  player.ShowWindow(SW_SHOW);
  const HWND surface = player.surface.GetSafeHwnd();
  const unsigned long xid = fw::GetNativeWindowId(surface);
  XConnection x;
  ASSERT_TRUE(PumpUntil([&] { return x.GeometryOf(xid).viewable; }));
  ASSERT_TRUE(fw::gtk::IsShownOnScreen(surface));

  player.SendMessage(WM_HIDE_AND_SHOW);
  EXPECT_FALSE(player.visibleInsideHandler);  // the logical state changes at once
  EXPECT_TRUE(player.surface.IsWindowVisible());
  // The hide was undone before the handler returned, so it must not have been applied at all; the
  // pumping that follows gives a late one the chance to show.
  EXPECT_EQ(fw::gtk::ScreenHideCount(surface), 0);
  PumpFor(50ms);
  EXPECT_TRUE(x.GeometryOf(xid).viewable);

  // A hide on its own does reach the screen when the handler returns.
  player.SendMessage(WM_HIDE_ONLY);
  // Checked without pumping, because the change is due when the handler returns. The X server's
  // view may lag behind and is polled instead.
  EXPECT_EQ(fw::gtk::ScreenHideCount(surface), 1);
  EXPECT_FALSE(fw::gtk::IsShownOnScreen(surface));
  ASSERT_TRUE(PumpUntil([&] { return !x.GeometryOf(xid).viewable; }));
  // Outside any handler a change applies at once.
  player.surface.ShowWindow(SW_SHOW);
  EXPECT_TRUE(fw::gtk::IsShownOnScreen(surface));
  ASSERT_TRUE(PumpUntil([&] { return x.GeometryOf(xid).viewable; }));
}

TEST_F(Windows, EraseBackgroundPaintsTheWindowsAndElseTheThemeShows) {
  Player player;
  ASSERT_TRUE(player.Create(kPopupDialogId));
  player.ShowWindow(SW_SHOW);
  XConnection x;
  const unsigned long window = fw::GetNativeWindowId(player.GetSafeHwnd());
  const unsigned long surface = fw::GetNativeWindowId(player.surface.GetSafeHwnd());
  EXPECT_TRUE(PumpUntil([&] { return x.PixelAt(window, 5, 5) == 0x2040C0; }));
  EXPECT_TRUE(PumpUntil([&] { return x.PixelAt(surface, 100, 60) == 0x000000; }));
  EXPECT_GT(player.surface.erased, 0);

  player.surface.fill = RGB(0xFF, 0, 0);
  player.paintOwnBackground = false;
  // Queued on the popup alone; the surface is expected to be repainted with its new colour along
  // with it.
  gtk_widget_queue_draw(fw::gtk::WidgetOf(player.GetSafeHwnd()));
  EXPECT_TRUE(PumpUntil([&] { return x.PixelAt(surface, 100, 60) == 0xFF0000; }));
  EXPECT_TRUE(PumpUntil([&] {
    const unsigned long p = x.PixelAt(window, 5, 5);
    // 0xFFFFFFFF is PixelAt's failure value and must not pass for a theme colour.
    return p != 0x2040C0 && p != 0xFFFFFFFF;  // the theme's colour, whatever it is
  }));
}

TEST_F(Windows, ShowCursorKeepsACounterAndBlanksOurWindowsBelowZero) {
  Player player;
  ASSERT_TRUE(player.Create(kPopupDialogId));
  player.ShowWindow(SW_SHOW);
  GdkWindow* window = gtk_widget_get_window(fw::gtk::WidgetOf(player.GetSafeHwnd()));
  GdkWindow* surface = gtk_widget_get_window(fw::gtk::WidgetOf(player.surface.GetSafeHwnd()));
  auto blank = [](GdkWindow* w) {
    // Null means that the window has no cursor of its own and inherits one, so the surface passes
    // just when the blank cursor was set on it directly.
    GdkCursor* c = gdk_window_get_cursor(w);
    return c != nullptr && gdk_cursor_get_cursor_type(c) == GDK_BLANK_CURSOR;
  };
  EXPECT_FALSE(blank(window));
  // Traced from 0, the counter goes to -1, -2, -1 and back to 0, and the cursor is blank below 0.
  // The calls are balanced, so the counter ends where it began.
  EXPECT_EQ(fw::ShowCursor(FALSE), -1);
  EXPECT_TRUE(blank(window));
  EXPECT_TRUE(blank(surface));
  EXPECT_EQ(fw::ShowCursor(FALSE), -2);
  EXPECT_EQ(fw::ShowCursor(TRUE), -1);
  EXPECT_TRUE(blank(window));
  // A window made while the cursor is hidden hides it too.
  TestDialog other;
  ASSERT_TRUE(other.Create(kTestDialogId));
  other.ShowWindow(SW_SHOW);
  EXPECT_TRUE(blank(gtk_widget_get_window(fw::gtk::WidgetOf(other.GetSafeHwnd()))));
  EXPECT_EQ(fw::ShowCursor(TRUE), 0);
  EXPECT_FALSE(blank(window));
  EXPECT_FALSE(blank(surface));
}

TEST_F(Windows, AtomsAndTheApplicationIcon) {
  const ATOM left = fw::GlobalAddAtom(L"{");
  const ATOM right = fw::GlobalAddAtom(L"}");
  // String atoms start at 0xC000 in Win32; smaller values are integer atoms.
  EXPECT_GE(left, 0xC000);
  EXPECT_GE(right, 0xC000);
  EXPECT_NE(left, right);
  EXPECT_EQ(fw::GlobalAddAtom(L"{"), left);
  EXPECT_EQ(fw::GlobalAddAtom(L"Orvanta.Atom"), fw::GlobalAddAtom(L"ORVANTA.atom"));  // any case

  const HICON icon = fw::LoadAppIcon();
  ASSERT_NE(icon, nullptr);
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  dlg.SetIcon(icon, TRUE);
  dlg.SetIcon(icon, FALSE);
  // Compares pointers: the icon handle is itself the pixbuf given to GTK. The getter adds no
  // reference, so nothing is released here.
  EXPECT_EQ(
      static_cast<void*>(gtk_window_get_icon(GTK_WINDOW(fw::gtk::WidgetOf(dlg.GetSafeHwnd())))),
      static_cast<void*>(icon));
}

TEST_F(Windows, OwnedPopupsStayAboveTheirOwnerWhenTheOwnerComesForward) {
  TestDialog owner;
  ASSERT_TRUE(owner.Create(kTestDialogId));
  Player player;
  ASSERT_TRUE(player.Create(kPopupDialogId, &owner));
  player.ShowWindow(SW_SHOW);  // the presentation starts before the main dialog shows
  owner.ShowWindow(SW_SHOW);
  XConnection x;
  const unsigned long ownerId = fw::GetNativeWindowId(owner.GetSafeHwnd());
  const unsigned long playerId = fw::GetNativeWindowId(player.GetSafeHwnd());
  // A higher position is nearer the top. Nothing is pumped first, so the restacking must have
  // reached the server when the calls return.
  EXPECT_GT(x.StackPosition(playerId), x.StackPosition(ownerId));
  owner.SetForegroundWindow();
  EXPECT_GT(x.StackPosition(playerId), x.StackPosition(ownerId));
}

TEST_F(Windows, DestroyTakesChildrenAndOwnedPopupsFirstAndStaleHandlesAreRejected) {
  auto owner = std::make_unique<TestDialog>();
  ASSERT_TRUE(owner->Create(kTestDialogId));
  Player player;
  ASSERT_TRUE(player.Create(kPopupDialogId, owner.get()));
  // Copied now, because the window objects give null handles after the destruction.
  const HWND ownerHandle = owner->GetSafeHwnd();
  const HWND playerHandle = player.GetSafeHwnd();
  const HWND surfaceHandle = player.surface.GetSafeHwnd();
  EXPECT_EQ(fw::CWnd::FromHandle(playerHandle), &player);
  owner->DestroyWindow();
  EXPECT_EQ(player.GetSafeHwnd(), nullptr);
  EXPECT_EQ(player.surface.GetSafeHwnd(), nullptr);
  for (const HWND h : {ownerHandle, playerHandle, surfaceHandle}) {
    EXPECT_EQ(fw::gtk::WidgetOf(h), nullptr);
    EXPECT_EQ(fw::CWnd::FromHandle(h), nullptr);
    EXPECT_EQ(fw::SendMessageTo(h, kMsgCustom, 1, 2), 0);
    EXPECT_FALSE(fw::PostMessageTo(h, kMsgCustom, 1, 2));
    EXPECT_EQ(fw::GetNativeWindowId(h), 0u);
  }
  // A new window never answers to an old handle.
  TestDialog again;
  ASSERT_TRUE(again.Create(kTestDialogId));
  // A reused value would let code that still holds the old handle reach the new window.
  EXPECT_NE(again.GetSafeHwnd(), ownerHandle);
}

}  // namespace
}  // namespace gtktest
