// GTK backend: CWnd. Child windows are GtkDrawingAreas on the parent's GtkFixed, made
// native so that a media library can draw into their X window; top-level windows are
// GtkWindows; dialog controls are reached by id.
#include <gdk/gdkx.h>

#include "controls_gtk.h"
#include "cursor_gtk.h"
#include "framework/app.h"
#include "framework/detail/backend.h"
#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"
#include "framework/gtk/gtk_backend.h"
#include "framework/native_window.h"
#include "framework/wnd.h"
#include "hotkeys_gtk.h"
#include "paint_gtk.h"
#include "platform/utf8.h"
#include "timers_gtk.h"
#include "toplevel_gtk.h"
#include "ui_thread_gtk.h"
#include "window_record_gtk.h"

namespace fw::gtk {
namespace {

// GDK may keep a child window client-side, without an X window. This runs on realize because the
// widget has no GdkWindow earlier.
void OnChildRealize(GtkWidget* widget, gpointer) {
  // The media library draws into this window's own X window.
  gdk_window_ensure_native(gtk_widget_get_window(widget));
}

// A dialog's control, or else a child window, with this id.
WindowRecord* FindItem(WindowRecord* parent, int id) {
  if (WindowRecord* c = FindControl(parent, id)) return c;
  if (parent == nullptr) return nullptr;
  for (WindowRecord* r : LiveRecords()) {
    if (r->kind == RecordKind::Child && r->parent == parent && r->id == id) return r;
  }
  return nullptr;
}

// The rect is relative to the parent's client area, and the caller must have checked that
// parent->fixed exists. The area is not shown here; a child's visibility goes through ShowWindow.
void CreateChild(WindowRecord* r, WindowRecord* parent, const RECT& rect) {
  GtkWidget* area = gtk_drawing_area_new();
  BindWidget(r, area);
  gtk_widget_set_size_request(area, rect.right - rect.left, rect.bottom - rect.top);
  g_signal_connect(area, "realize", G_CALLBACK(&OnChildRealize), nullptr);
  g_signal_connect_after(area, "realize", G_CALLBACK(&OnRealizeApplyCursor), nullptr);
  g_signal_connect(area, "draw", G_CALLBACK(&OnChildDraw), r);
  gtk_fixed_put(GTK_FIXED(parent->fixed), area, rect.left, rect.top);
}

// The live windows of one kind whose parent or owner is r.
void DestroyDependants(WindowRecord* r, RecordKind kind) {
  for (WindowRecord* d : LiveRecords()) {
    // Destroying one window runs handlers that may destroy others in the list, hence the IsLive
    // check on each.
    if (d->parent == r && d->kind == kind && d->object != nullptr && IsLive(d)) {
      d->object->DestroyWindow();
    }
  }
}

void DestroyRecord(WindowRecord* r) {
  if (!IsLive(r)) return;
  // As on Windows: owned popups go first; the window's own WM_DESTROY comes while its child
  // windows still exist (a handler may let go of what draws into them), then theirs.
  DestroyDependants(r, RecordKind::Toplevel);
  // Handlers run in the step before may destroy this same window. The nested call then completes
  // the teardown, and this one must stop; the same holds for the two checks below.
  if (!IsLive(r)) return;
  DispatchTo(r, WM_DESTROY, 0, 0);
  if (!IsLive(r)) return;
  DestroyDependants(r, RecordKind::Child);
  if (!IsLive(r)) return;
  KillTimersOf(r);
  ReleaseHotKeysOf(r);
  // A window destroyed inside its own modal loop ends that loop, or the code waiting in it would
  // not return.
  if (r->modalLoop != nullptr) g_main_loop_quit(r->modalLoop);
  // Records are retired before their widgets go, so signals raised during gtk_widget_destroy fail
  // the IsLive checks in handlers such as EraseBackground.
  for (WindowRecord* c : r->controls) Retire(c);
  Retire(r);
  // A top-level window also has a window group and helper radio buttons to release; a child has
  // just its widget.
  if (r->kind == RecordKind::Toplevel) {
    DestroyToplevelWidgets(r);
  } else if (r->widget != nullptr) {
    gtk_widget_destroy(r->widget);
    r->widget = nullptr;
  }
  CWnd* object = r->object;
  // Cleared before Detach, so that nothing still holding the record can reach the detached object.
  r->object = nullptr;
  if (object != nullptr) {
    // Asked while the object is still attached. With no gtk_main running (level 0) there is no
    // application loop to quit, so the main window's end quits nothing.
    const bool mainWindow = object == AfxGetMainWnd();
    WindowAccess::Detach(object);
    // The application's loop ends with its main window.
    if (mainWindow && gtk_main_level() > 0) gtk_main_quit();
  }
}

}  // namespace

GtkWidget* WidgetOf(HWND window) {
  WindowRecord* r = FromHwnd(window);
  return r != nullptr ? r->widget : nullptr;
}

HWND ControlHandle(HWND dialog, int id) {
  WindowRecord* c = FindControl(FromHwnd(dialog), id);
  return c != nullptr ? ToHwnd(c) : nullptr;
}

BaseUnits DialogBaseUnitsOf(HWND dialog) {
  WindowRecord* r = FromHwnd(dialog);
  return r != nullptr ? r->units : BaseUnits{};
}

bool IsShownOnScreen(HWND window) { return IsAppliedOnScreen(FromHwnd(window)); }

// For a top-level window, show, hide, hide adds 1: ShowToplevel counts a hide only if the window
// was shown.
int ScreenHideCount(HWND window) {
  WindowRecord* r = FromHwnd(window);
  return r != nullptr ? r->screenHides : 0;
}

}  // namespace fw::gtk

namespace fw {

using gtk::FromHwnd;
using gtk::RecordKind;
using gtk::WindowRecord;

// The class name is ignored. An object holds one window at a time, so a second Create fails while
// the first exists.
BOOL CWnd::Create(const wchar_t*, const wchar_t* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
  if (m_hWnd != nullptr || !gtk::DisplayReady()) return FALSE;
  gtk::EnsureUiThread();
  WindowRecord* p = parent != nullptr ? FromHwnd(parent->GetSafeHwnd()) : nullptr;
  const bool child = (style & WS_CHILD) != 0;
  // Checked before NewRecord, so a refused child leaves no record behind.
  if (child && (p == nullptr || p->fixed == nullptr)) return FALSE;

  WindowRecord* r = gtk::NewRecord(child ? RecordKind::Child : RecordKind::Toplevel);
  r->object = this;
  // A popup is owned by a top-level window: given a child window as parent, it takes the dialog
  // around that child.
  r->parent = child ? p : gtk::ToplevelOf(p);
  r->id = static_cast<int>(id);
  r->style = style;
  r->text = windowName != nullptr ? windowName : L"";
  r->rect = rect;
  if (child) {
    gtk::CreateChild(r, p, rect);
  } else {
    gtk::CreateToplevelWidgets(r, 0);
    // The rect gives position and client size: {100, 50, 740, 530} is a 640 x 480 client area at
    // 100, 50.
    gtk::MoveToplevel(r, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }
  // Must come before ShowWindow, which finds the record through m_hWnd.
  WindowAccess::Attach(this, gtk::ToHwnd(r));
  if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  WindowRecord* r = FromHwnd(m_hWnd);
  if (r == nullptr || r->object != this) return FALSE;
  gtk::DestroyRecord(r);
  return TRUE;
}

// Returns whether the window was visible before the call, not whether the call worked.
BOOL CWnd::ShowWindow(int cmd) {
  WindowRecord* r = FromHwnd(m_hWnd);
  if (r == nullptr) return FALSE;
  const BOOL wasVisible = r->visible ? TRUE : FALSE;
  if (r->kind == RecordKind::Toplevel) {
    constexpr int kShowMinimized = 2, kShowNoActivate = 4, kMinimize = 6, kShowMinNoActive = 7,
                  kShowNA = 8;
    // A minimised window still counts as visible: command 6 shows it without activating it, then
    // iconifies it.
    const bool minimize = cmd == kShowMinimized || cmd == kMinimize || cmd == kShowMinNoActive;
    const bool activate = cmd != kShowNoActivate && cmd != kShowNA && !minimize;
    gtk::ShowToplevel(r, cmd != SW_HIDE, activate);
    if (minimize) gtk_window_iconify(GTK_WINDOW(r->widget));
  } else {
    // A child's widget is not touched directly; only the flag changes, and VisibilityChanged is
    // notified.
    r->visible = cmd != SW_HIDE;
    detail::VisibilityChanged();
  }
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
  const WindowRecord* r = FromHwnd(m_hWnd);
  if (r == nullptr) return FALSE;
  // A child is visible only if its parents are too. The walk ends at the top-level window, so a
  // hidden owner does not make its popup count as hidden.
  for (; r != nullptr; r = r->kind == RecordKind::Toplevel ? nullptr : r->parent) {
    if (!r->visible) return FALSE;
  }
  return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
  WindowRecord* r = FromHwnd(m_hWnd);
  if (r == nullptr) return;
  if (r->kind == RecordKind::Toplevel) {
    gtk::MoveToplevel(r, x, y, width, height);
    return;
  }
  // A child's x and y are relative to the parent's client area, not the screen.
  r->rect = RECT{x, y, x + width, y + height};
  gtk_widget_set_size_request(r->widget, width, height);
  if (r->parent != nullptr && r->parent->fixed != nullptr) {
    gtk_fixed_move(GTK_FIXED(r->parent->fixed), r->widget, x, y);
  }
}

void CWnd::GetClientRect(RECT* rect) const {
  *rect = RECT{};
  // Taken from the stored rect, not from GTK's allocation, so a new size shows at once after
  // MoveWindow. Without a window the result is an empty rect.
  if (const WindowRecord* r = FromHwnd(m_hWnd)) {
    rect->right = r->rect.right - r->rect.left;
    rect->bottom = r->rect.bottom - r->rect.top;
  }
}

void CWnd::SetWindowText(const wchar_t* text) {
  WindowRecord* r = FromHwnd(m_hWnd);
  if (r == nullptr) return;
  // The record keeps the text for GetWindowText; only top-level windows also have a title to
  // update.
  r->text = text != nullptr ? text : L"";
  if (r->kind == RecordKind::Toplevel) {
    gtk_window_set_title(GTK_WINDOW(r->widget), platform::ToUtf8(r->text).c_str());
  }
}

std::wstring CWnd::GetWindowText() const {
  const WindowRecord* r = FromHwnd(m_hWnd);
  return r != nullptr ? r->text : std::wstring();
}

void CWnd::SetDlgItemText(int id, const wchar_t* text) {
  WindowRecord* item = gtk::FindItem(FromHwnd(m_hWnd), id);
  if (item == nullptr) return;
  // A control's text is in its widget; a child window's is only stored in the record.
  if (item->kind == RecordKind::Control) {
    gtk::SetControlText(item, text != nullptr ? text : L"");
  } else {
    item->text = text != nullptr ? text : L"";
  }
}

std::wstring CWnd::GetDlgItemText(int id) const {
  WindowRecord* item = gtk::FindItem(FromHwnd(m_hWnd), id);
  if (item == nullptr) return std::wstring();
  return item->kind == RecordKind::Control ? gtk::GetControlText(item) : item->text;
}

void CWnd::CheckDlgButton(int id, UINT check) {
  if (WindowRecord* c = gtk::FindControl(FromHwnd(m_hWnd), id)) gtk::SetControlCheck(c, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  const WindowRecord* c = gtk::FindControl(FromHwnd(m_hWnd), id);
  // A missing control reads as unchecked.
  return c != nullptr ? gtk::GetControlCheck(c) : BST_UNCHECKED;
}

void CWnd::SetItemFocus(int id) {
  if (WindowRecord* c = gtk::FindControl(FromHwnd(m_hWnd), id)) gtk_widget_grab_focus(c->widget);
}

BOOL CWnd::SetForegroundWindow() {
  WindowRecord* r = gtk::ToplevelOf(FromHwnd(m_hWnd));
  // PresentToplevel would also show a hidden window, leaving r->visible out of step, so hidden
  // ones are refused.
  if (r == nullptr || !r->visible) return FALSE;
  gtk::PresentToplevel(r);
  return TRUE;
}

void CWnd::SetIcon(HICON icon, BOOL) {
  WindowRecord* r = FromHwnd(m_hWnd);
  if (r == nullptr || r->kind != RecordKind::Toplevel || icon == nullptr) return;
  // Our HICON is a GdkPixbuf (LoadAppIcon).
  auto* pixbuf = reinterpret_cast<GdkPixbuf*>(icon);
  if (GDK_IS_PIXBUF(pixbuf)) gtk_window_set_icon(GTK_WINDOW(r->widget), pixbuf);
}

BOOL CWnd::IsIconic() const {
  const WindowRecord* r = FromHwnd(m_hWnd);
  if (r == nullptr || r->kind != RecordKind::Toplevel) return FALSE;
  // Null until the widget is realized, which counts as not minimised.
  GdkWindow* window = gtk_widget_get_window(r->widget);
  return window != nullptr && (gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED) ? TRUE
                                                                                          : FALSE;
}

std::uintptr_t GetNativeWindowId(HWND window) {
  WindowRecord* r = FromHwnd(window);
  if (r == nullptr || r->widget == nullptr) return 0;
  // Makes the GdkWindow exist even if the window has never been shown.
  gtk_widget_realize(r->widget);
  GdkWindow* gdkWindow = gtk_widget_get_window(r->widget);
  // Only the X11 backend has an id to give; on another, such as Wayland, the result is 0.
  if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW(gdkWindow)) return 0;
  if (!gdk_window_ensure_native(gdkWindow)) return 0;
  // The window must exist on the server before another connection (the media library's)
  // uses its id.
  gdk_display_sync(gdk_window_get_display(gdkWindow));
  return static_cast<std::uintptr_t>(GDK_WINDOW_XID(gdkWindow));
}

namespace detail {

LRESULT DefaultProcessing(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) {
    WindowRecord* r = FromHwnd(hwnd);
    // An unhandled WM_CLOSE, as sent by the close box, destroys a plain window. Dialogs are left
    // alone here.
    if (r != nullptr && r->object != nullptr && !r->dialog) r->object->DestroyWindow();
  }
  return 0;
}

HWND ParentOrOwner(HWND hwnd) {
  // Create stores the parent of a child and the owner of a popup in the same field, so one lookup
  // serves both.
  const WindowRecord* r = FromHwnd(hwnd);
  return r != nullptr && r->parent != nullptr ? gtk::ToHwnd(r->parent) : nullptr;
}

}  // namespace detail
}  // namespace fw
