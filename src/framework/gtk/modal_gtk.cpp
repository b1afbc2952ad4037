// GTK backend: GTK dialogs run modally above our windows.
#include "modal_gtk.h"

#include "framework/detail/handler_nesting.h"
#include "hotkeys_gtk.h"
#include "window_record_gtk.h"

namespace fw::gtk {

GtkWindow* OwnerWindowOf(HWND owner) {
  WindowRecord* r = ToplevelOf(FromHwnd(owner));
  return r != nullptr && r->widget != nullptr ? GTK_WINDOW(r->widget) : nullptr;
}

gint RunModalGtkDialog(GtkDialog* dialog, GtkWindow* owner) {
  GtkWindow* window = GTK_WINDOW(dialog);
  gtk_window_set_modal(window, TRUE);
  bool disabled = false;
  if (owner != nullptr) {
    gtk_window_set_transient_for(window, owner);
    if (gtk_widget_get_sensitive(GTK_WIDGET(owner))) {
      gtk_widget_set_sensitive(GTK_WIDGET(owner), FALSE);
      disabled = true;
    }
  }
  if (owner != nullptr) g_object_ref(owner);  // the owner may be destroyed meanwhile
  gint response = GTK_RESPONSE_NONE;
  // gtk_dialog_run only shows the window; without a window manager nothing would give it
  // the keyboard focus (and presenting a hidden window only shows it).
  gtk_widget_show(GTK_WIDGET(window));
  gtk_window_present(window);
  {
    detail::NestedLoopScope nested;
    response = gtk_dialog_run(dialog);
  }
  if (owner != nullptr) {
    if (disabled) gtk_widget_set_sensitive(GTK_WIDGET(owner), TRUE);
    if (gtk_widget_get_visible(GTK_WIDGET(owner))) gtk_window_present(owner);
    g_object_unref(owner);
  }
  return response;
}

}  // namespace fw::gtk
