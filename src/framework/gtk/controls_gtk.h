// GTK backend: dialog controls from their templates, and the operations on them by id.
#pragma once

#include <string>

#include "window_record_gtk.h"

namespace fw::gtk {

// Makes every control of the dialog's template on its GtkFixed, in template order, which is
// also the order of the Tab key.
void CreateControls(WindowRecord* dialog);

void SetControlText(WindowRecord* control, const std::wstring& text);
std::wstring GetControlText(const WindowRecord* control);
void SetControlCheck(WindowRecord* control, UINT check);
UINT GetControlCheck(const WindowRecord* control);
// As a click: auto check boxes and radio buttons change state, then the dialog gets
// WM_COMMAND/BN_CLICKED.
void PressControl(WindowRecord* control);
// The first control that takes the focus with the Tab key, or null.
WindowRecord* FirstTabStop(WindowRecord* dialog);

}  // namespace fw::gtk
