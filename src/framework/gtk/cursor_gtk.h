// GTK backend: the mouse cursor over our windows, hidden while the display counter of
// ShowCursor is below 0.
#pragma once

#include <gtk/gtk.h>

namespace fw::gtk {

// Connected to "realize" of our top-level windows and child windows.
void OnRealizeApplyCursor(GtkWidget* widget, gpointer);

}  // namespace fw::gtk
