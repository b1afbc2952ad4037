// GTK backend: CFileDialog as a GtkFileChooserDialog, with the Windows filter string made
// into case-insensitive GTK filters.
#include <algorithm>

#include <gtk/gtk.h>

#include "framework/detail/window_access.h"
#include "framework/file_dialog.h"
#include "framework/gtk/file_filter.h"
#include "modal_gtk.h"
#include "platform/utf8.h"

namespace fw {
namespace {

// GTK's own choice for the chooser is taller than a 720-line kiosk screen; without a window
// manager to move it, its header with the open and cancel buttons would lie above the screen.
// The chooser resizes itself when it maps, so only a maximum size holds it in.
void FitToScreen(GtkWindow* window) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  GdkGeometry limits{};
  limits.max_width = std::max(320, area.width * 9 / 10);
  limits.max_height = std::max(240, area.height * 9 / 10);
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MAX_SIZE);
}

}  // namespace

INT_PTR CFileDialog::DoModal() {
  if (gdk_display_get_default() == nullptr) return IDCANCEL;
  GtkWindow* parent = gtk::OwnerWindowOf(m_parent != nullptr ? m_parent->GetSafeHwnd() : nullptr);
  const bool open = m_open != FALSE;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      open ? "打开" : "另存为", parent,
      // Access keys as on Windows' file dialog (Alt+O opens): Enter is the presence sensor's
      // hot key while the program runs, so it never reaches the dialog.
      open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE, "取消(_C)",
      GTK_RESPONSE_CANCEL, open ? "打开(_O)" : "保存(_S)", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  FitToScreen(GTK_WINDOW(dialog));
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  for (const gtk::FileFilterEntry& entry : gtk::ParseFileFilter(m_filter)) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, entry.name.c_str());
    for (const std::string& pattern : entry.patterns)
      gtk_file_filter_add_pattern(filter, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
  if (!m_initialDir.empty()) {
    gtk_file_chooser_set_current_folder(chooser, platform::ToUtf8(m_initialDir).c_str());
  }
  if (!m_fileName.empty()) {
    if (open) {
      gtk_file_chooser_set_filename(chooser, platform::ToUtf8(m_fileName).c_str());
    } else {
      gtk_file_chooser_set_current_name(chooser, platform::ToUtf8(m_fileName).c_str());
    }
  }

  INT_PTR result = IDCANCEL;
  if (gtk::RunModalGtkDialog(GTK_DIALOG(dialog), parent) == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
      FileDialogAccess::SetPathName(this, platform::FromUtf8(path));
      g_free(path);
      result = IDOK;
    }
  }
  gtk_widget_destroy(dialog);
  return result;
}

}  // namespace fw
