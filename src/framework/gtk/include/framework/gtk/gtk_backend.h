// The GTK backend's view for tests and diagnostics: the widgets behind our handles, what
// reached the screen, and the state of the UI thread's message loop.
#pragma once

#include <cstddef>

#include <gtk/gtk.h>

#include "base/types.h"
#include "framework/gtk/dialog_units.h"

namespace fw::gtk {

// The widget of a window of ours: the GtkWindow of a top-level window, a control's widget,
// the drawing area of a child window; null for a stale handle.
GtkWidget* WidgetOf(HWND window);
// The handle of a dialog's control, or null.
HWND ControlHandle(HWND dialog, int id);
// The base units the dialog's template was laid out with.
BaseUnits DialogBaseUnitsOf(HWND dialog);

// Whether the window's visibility as applied to the screen is "shown" (a hide and show of a
// child window inside one message handler never reaches the screen).
bool IsShownOnScreen(HWND window);
// How often the applied visibility went from shown to hidden.
int ScreenHideCount(HWND window);

// Senders on other threads currently waiting for the UI thread.
std::size_t WaitingSenders();
// Ends the message loop for good, as RunApplication does once its loop is over: waiting
// senders return 0, later sends return 0 and posts are refused.
void EndMessageLoop();
bool MessageLoopEnded();

}  // namespace fw::gtk
