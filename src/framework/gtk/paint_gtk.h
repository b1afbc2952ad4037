// GTK backend: WM_ERASEBKGND from the draw signal, with a CDC drawing into cairo.
#pragma once

#include <gtk/gtk.h>

namespace fw::gtk {

// Top-level windows: a handled WM_ERASEBKGND replaces the theme's background (the
// children are drawn over it all the same).
gboolean OnToplevelDraw(GtkWidget* widget, cairo_t* cr, gpointer record);
// Child windows: the same, over the theme's background when unhandled.
gboolean OnChildDraw(GtkWidget* widget, cairo_t* cr, gpointer record);

}  // namespace fw::gtk
