// The program's dialog templates as data, shared by every window-layer backend and by the
// three windows made from them.
#pragma once

#include "framework/dialog_template.h"

namespace resources {

const fw::DialogTemplate& MainDialogTemplate();     // 102
const fw::DialogTemplate& SettingDialogTemplate();  // 131
const fw::DialogTemplate& PlayDialogTemplate();     // 133

// Registers the three with the window layer; called once at start-up (and by tests).
void RegisterDialogTemplates();

}  // namespace resources
