// GTK backend: the look of our dialogs. A compact style, scoped to our own top-level
// windows by a style class, keeps entries and buttons at their template sizes (the default
// theme makes them taller, so they would overlap); message boxes keep the theme's style.
#pragma once

#include <string>

#include <gtk/gtk.h>

namespace fw::gtk {

// Adds the style classes of our dialogs to the window: the compact style and the dialog
// font (family and point size).
void StyleDialogWindow(GtkWidget* window, const std::string& family, int pointSize);

}  // namespace fw::gtk
