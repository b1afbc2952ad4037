// GTK backend: system-wide hot keys (passive key grabs on the root window) and the
// release of the Enter grab while one of our own modal windows has the keyboard focus.
#pragma once

#include <gtk/gtk.h>

#include "window_record_gtk.h"

namespace fw::gtk {

// Releases every hot key the window registered (its destruction).
void ReleaseHotKeysOf(WindowRecord* record);

// Our own modal windows above a window of ours: modal dialogs with an owner, message
// boxes, the file chooser. While one of them has the focus, the Enter grab is released so
// that Enter reaches it; it is taken back when the focus leaves them.
void TrackModalWindow(GtkWindow* window);
void UntrackModalWindow(GtkWindow* window);

}  // namespace fw::gtk
