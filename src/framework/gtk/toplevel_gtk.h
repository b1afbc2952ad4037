// GTK backend: the GtkWindow behind a top-level record (dialogs and popups), with its
// GtkFixed, and the handling every top-level window of ours shares.
#pragma once

#include "window_record_gtk.h"

namespace fw::gtk {

// GTK is initialised on a display (windows can be made).
bool DisplayReady();
// Makes the window for the record from its text (title), style, owner (parent) and rect:
// a GtkWindow in a window group of its own holding a GtkFixed of the client size.
void CreateToplevelWidgets(WindowRecord* record, DWORD exStyle);
// Moves and resizes the window; width and height are the client size.
void MoveToplevel(WindowRecord* record, int x, int y, int width, int height);
// Shows (and activates unless told otherwise) or hides the window at once.
void ShowToplevel(WindowRecord* record, bool show, bool activate);
// Raises the window and gives it the keyboard focus.
void PresentToplevel(WindowRecord* record);
void DestroyToplevelWidgets(WindowRecord* record);

}  // namespace fw::gtk
