// GTK backend: system-wide hot keys (passive key grabs on the root window). As on Windows, a
// registered key stays the hot key while our own modal windows have the focus: Enter from the
// presence sensor must never press a dialog's default button.
#pragma once

#include <gtk/gtk.h>

#include "window_record_gtk.h"

namespace fw::gtk {

// Releases every hot key the window registered (its destruction).
void ReleaseHotKeysOf(WindowRecord* record);

}  // namespace fw::gtk
