// GTK backend: key presses on our top-level windows as WM_KEYDOWN through the message
// loop's pre-translation.
#pragma once

#include <gtk/gtk.h>

namespace fw::gtk {

gboolean OnToplevelKeyPress(GtkWidget* window, GdkEventKey* event, gpointer record);

}  // namespace fw::gtk
