// GTK backend: fw::ShowCursor. Windows keeps a display counter; below 0 every top-level
// window of ours and every child window (the video surface) shows a blank cursor.
#include "cursor_gtk.h"

#include "framework/system.h"
#include "window_record_gtk.h"

namespace fw::gtk {
namespace {

int g_cursorCounter = 0;  // UI thread

void ApplyCursor(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr) return;
  if (g_cursorCounter >= 0) {
    gdk_window_set_cursor(window, nullptr);
    return;
  }
  GdkCursor* blank = gdk_cursor_new_for_display(gdk_window_get_display(window), GDK_BLANK_CURSOR);
  gdk_window_set_cursor(window, blank);
  g_object_unref(blank);
}

}  // namespace

void OnRealizeApplyCursor(GtkWidget* widget, gpointer) { ApplyCursor(widget); }

}  // namespace fw::gtk

namespace fw {

int ShowCursor(BOOL show) {
  gtk::g_cursorCounter += show ? 1 : -1;
  for (gtk::WindowRecord* r : gtk::LiveRecords()) {
    if (r->kind == gtk::RecordKind::Control || r->widget == nullptr) continue;
    if (gtk_widget_get_realized(r->widget)) gtk::ApplyCursor(r->widget);
  }
  return gtk::g_cursorCounter;
}

}  // namespace fw
