// GTK backend: window timers on the GLib main loop.
#pragma once

#include "window_record_gtk.h"

namespace fw::gtk {

// Stops every timer of the window (its destruction).
void KillTimersOf(WindowRecord* record);

}  // namespace fw::gtk
