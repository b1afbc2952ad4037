// GTK backend: top-level windows: creation from the Windows styles, the close box, moving,
// showing, and destruction.
#include "toplevel_gtk.h"

#include "client_area_gtk.h"
#include "cursor_gtk.h"
#include "keyboard_gtk.h"
#include "paint_gtk.h"
#include "platform/utf8.h"
#include "running_instance_gtk.h"

namespace fw::gtk {
namespace {

gboolean OnDeleteEvent(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* r = static_cast<WindowRecord*>(data);
  // A window disabled by a modal dialog of its own does not close.
  if (IsLive(r) && gtk_widget_is_sensitive(widget)) DispatchTo(r, WM_CLOSE, 0, 0);
  return TRUE;  // our objects decide whether the window goes
}

// Owned windows stay above their owner, as on Windows (the full-screen playback window above
// the main dialog that owns it). A window manager keeps transient windows above their parent
// itself; without one, raising the owner must not bury them.
void RaiseOwnedWindows(WindowRecord* owner) {
  for (WindowRecord* r : LiveRecords()) {
    if (r->kind != RecordKind::Toplevel || r->parent != owner || !r->visible) continue;
    if (GdkWindow* window = gtk_widget_get_window(r->widget)) gdk_window_raise(window);
    RaiseOwnedWindows(r);
  }
}

}  // namespace

bool DisplayReady() { return gdk_display_get_default() != nullptr; }

void CreateToplevelWidgets(WindowRecord* r, DWORD exStyle) {
  EnsurePresentRequestHandler();
  GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(widget);
  BindWidget(r, widget);
  r->group = gtk_window_group_new();

  gtk_window_set_title(window, platform::ToUtf8(r->text).c_str());
  const bool caption = (r->style & WS_CAPTION) == WS_CAPTION;
  if ((r->style & WS_POPUP) && !caption) gtk_window_set_decorated(window, FALSE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_deletable(window, (r->style & WS_SYSMENU) ? TRUE : FALSE);
  // Window managers offer no minimise button on dialog windows.
  if (caption && !(r->style & WS_MINIMIZEBOX)) {
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
  }
  if (r->parent != nullptr && r->parent->widget != nullptr) {
    gtk_window_set_transient_for(window, GTK_WINDOW(r->parent->widget));
    gtk_window_set_skip_taskbar_hint(window, (exStyle & WS_EX_APPWINDOW) ? FALSE : TRUE);
  }
  if (r->style & DS_CENTER) {
    gtk_window_set_position(
        window, r->parent != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  }
  // After transient_for, which may have put the window in its owner's group.
  gtk_window_group_add_window(r->group, window);

  r->fixed = NewClientArea(r->rect.right - r->rect.left, r->rect.bottom - r->rect.top);
  gtk_container_add(GTK_CONTAINER(widget), r->fixed);
  gtk_widget_show(r->fixed);

  g_signal_connect(widget, "key-press-event", G_CALLBACK(&OnToplevelKeyPress), r);
  g_signal_connect(widget, "delete-event", G_CALLBACK(&OnDeleteEvent), r);
  g_signal_connect(widget, "draw", G_CALLBACK(&OnToplevelDraw), r);
  g_signal_connect_after(widget, "realize", G_CALLBACK(&OnRealizeApplyCursor), nullptr);
  // A hidden window exists on the X server too, with its title, so that another instance of
  // the program can find it.
  gtk_widget_realize(widget);
}

void MoveToplevel(WindowRecord* r, int x, int y, int width, int height) {
  r->rect = RECT{x, y, x + width, y + height};
  GtkWindow* window = GTK_WINDOW(r->widget);
  gtk_window_set_position(window, GTK_WIN_POS_NONE);
  gtk_widget_set_size_request(r->fixed, width, height);
  gtk_window_move(window, x, y);
  gtk_window_resize(window, width, height);
}

void ShowToplevel(WindowRecord* r, bool show, bool activate) {
  r->visible = show;
  if (show) {
    gtk_widget_show(r->widget);
    if (activate) PresentToplevel(r);
  } else {
    gtk_widget_hide(r->widget);
    if (r->shown) ++r->screenHides;
  }
  r->shown = show;
}

void PresentToplevel(WindowRecord* r) {
  // Presenting a hidden window would only show it: without a window manager the focus
  // comes from presenting a shown one.
  gtk_widget_show(r->widget);
  gtk_window_present_with_time(GTK_WINDOW(r->widget), GDK_CURRENT_TIME);
  RaiseOwnedWindows(r);
  gdk_display_flush(gtk_widget_get_display(r->widget));
}

void DestroyToplevelWidgets(WindowRecord* r) {
  for (GtkWidget* none : r->radioNone) {
    gtk_widget_destroy(none);
    g_object_unref(none);
  }
  r->radioNone.clear();
  if (r->widget != nullptr) gtk_widget_destroy(r->widget);
  r->widget = nullptr;
  r->fixed = nullptr;
  if (r->group != nullptr) g_object_unref(r->group);
  r->group = nullptr;
}

}  // namespace fw::gtk
