// GTK backend: the client area of our top-level windows, a GtkFixed whose size is the one
// set on it (the template's or MoveWindow's), whatever its children would like. A plain
// GtkFixed asks for its children's natural sizes: a wrapping label would widen the dialog.
#pragma once

#include <gtk/gtk.h>

namespace fw::gtk {

GtkWidget* NewClientArea(int width, int height);

}  // namespace fw::gtk
