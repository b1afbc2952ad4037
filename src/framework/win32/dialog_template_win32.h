// win32 backend: a registered dialog template turned into the in-memory DLGTEMPLATEEX that
// CreateDialogIndirectParamW takes.
#pragma once

#include <vector>

#include "framework/dialog_template.h"

namespace fw::win32 {

// The template's words, DWORD-aligned as the dialog manager requires. visible: keep
// WS_VISIBLE when the template has it (modeless); a modal run shows the dialog itself.
std::vector<WORD> BuildDialogTemplate(const DialogTemplate& dialogTemplate, bool visible);

// The native style of one control: its kind's class style, WS_CHILD | WS_VISIBLE, and the
// template's own styles.
DWORD NativeControlStyle(const ControlTemplate& control);

}  // namespace fw::win32
