// The dialog keyboard for backends without a native dialog manager (GTK, null):
// Enter presses the focused push button, else the default button, else OK; Esc cancels;
// Space presses the focused button (check boxes and radio buttons change state first).
// It finds the focus and presses controls through the backend (framework/detail/backend.h).
#pragma once

#include "framework/dialog.h"

namespace fw::detail {

// TRUE when the key was a dialog key of this dialog and was acted on.
BOOL EmulateDialogKeyboard(CDialog* dialog, const MSG* msg);

}  // namespace fw::detail
