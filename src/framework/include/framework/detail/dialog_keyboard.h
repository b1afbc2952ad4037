// The dialog keyboard for backends without a native dialog manager (GTK, null):
// Enter presses the focused push button, else the default button, else OK; Esc cancels;
// Space presses the focused button (check boxes and radio buttons change state first).
#pragma once

#include "framework/dialog.h"

namespace fw::detail {

// Backend: the id of the dialog's control that has the focus (0 when none).
int FocusedControlId(HWND dialog);
// Backend: presses the control as a click would (state change of auto buttons, then
// WM_COMMAND/BN_CLICKED to the dialog).
void ClickControl(HWND dialog, int id);

// TRUE when the key was a dialog key of this dialog and was acted on.
BOOL EmulateDialogKeyboard(CDialog* dialog, const MSG* msg);

}  // namespace fw::detail
