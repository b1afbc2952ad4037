// GTK backend: the real message box, a GtkMessageDialog with one OK button.
#include <cstdio>

#include <gtk/gtk.h>

#include "framework/detail/backend.h"
#include "modal_gtk.h"
#include "platform/utf8.h"

namespace fw::detail {
namespace {

GtkMessageType MessageTypeOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONEXCLAMATION:
      return GTK_MESSAGE_WARNING;
    case MB_ICONHAND:
      return GTK_MESSAGE_ERROR;
    case MB_ICONASTERISK:
      return GTK_MESSAGE_INFO;
    case MB_ICONQUESTION:
      return GTK_MESSAGE_QUESTION;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

}  // namespace

int BackendMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  const std::string utf8Text = platform::ToUtf8(text);
  const std::string utf8Caption = platform::ToUtf8(caption);
  if (gdk_display_get_default() == nullptr) {
    // No screen to show it on: the text still reaches whoever runs the program.
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    return IDOK;
  }
  GtkWindow* parent = gtk::OwnerWindowOf(owner);
  GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, MessageTypeOf(type),
                                          GTK_BUTTONS_OK, "%s", utf8Text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), utf8Caption.c_str());
  gtk::RunModalGtkDialog(GTK_DIALOG(box), parent);
  gtk_widget_destroy(box);
  return IDOK;
}

}  // namespace fw::detail
