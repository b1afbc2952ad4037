// GTK backend: CFileDialog as a GtkFileChooserDialog, with the Windows filter string made
// into case-insensitive GTK filters.
#include <gtk/gtk.h>

#include "framework/detail/window_access.h"
#include "framework/file_dialog.h"
#include "framework/gtk/file_filter.h"
#include "gtk_modal.h"
#include "platform/utf8.h"

namespace fw {

// Runs a GTK chooser for opening or saving and reports IDOK only when a path was accepted and
// stored in the object. Filters, folder and file name are set before the modal run. The widget
// outlives that run, because the path is read from it afterwards, and is then destroyed whatever
// the answer.
INT_PTR CFileDialog::DoModal() {
  if (gdk_display_get_default() == nullptr) return IDCANCEL;
  GtkWindow* parent = gtk::OwnerWindowOf(m_parent != nullptr ? m_parent->GetSafeHwnd() : nullptr);
  const bool open = m_open != FALSE;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      open ? "打开" : "另存为", parent,
      open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE, "取消",
      GTK_RESPONSE_CANCEL, open ? "打开" : "保存", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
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
    // Opening selects an existing file, for which GTK expects a full path; saving only fills in
    // the name field, so the file need not exist.
    if (open) {
      gtk_file_chooser_set_filename(chooser, platform::ToUtf8(m_fileName).c_str());
    } else {
      gtk_file_chooser_set_current_name(chooser, platform::ToUtf8(m_fileName).c_str());
    }
  }

  INT_PTR result = IDCANCEL;
  if (gtk::RunModalGtkDialog(GTK_DIALOG(dialog), parent) == GTK_RESPONSE_ACCEPT) {
    // Null when the selection has no local path; the result then stays IDCANCEL. The string
    // belongs to this code and is released with g_free.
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
