// GTK backend: running GTK's own modal windows (message boxes, the file chooser) above a
// window of ours, the way Windows runs them.
#pragma once

#include <gtk/gtk.h>

#include "base/types.h"

namespace fw::gtk {

// The GtkWindow of the top-level window that owns `owner` (a control or child counts as
// its dialog), or null.
GtkWindow* OwnerWindowOf(HWND owner);
// gtk_dialog_run with the owner disabled meanwhile, child visibility applied as at the top
// of the loop, and the Enter hot key released while the dialog has the focus.
gint RunModalGtkDialog(GtkDialog* dialog, GtkWindow* owner);

}  // namespace fw::gtk
