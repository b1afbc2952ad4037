// Process-wide user-interface services.
#pragma once

#include "base/types.h"

namespace fw {

// Shows (TRUE) or hides (FALSE) the mouse cursor; returns the display counter
// (the cursor shows while it is >= 0).
int ShowCursor(BOOL show);
// SM_CXSCREEN / SM_CYSCREEN: the primary screen's size in pixels.
int GetSystemMetrics(int index);
// A global atom for the name (0xC000 and up).
ATOM GlobalAddAtom(const wchar_t* name);
// Finds a top-level window of ANOTHER running process whose title is exactly `title`
// and shows it; false when there is none.
bool ShowRunningInstanceWindow(const wchar_t* title);
// Registers the standard controls' window classes where the platform needs it
// (Windows: InitCommonControlsEx with ICC_WIN95_CLASSES); nothing elsewhere.
void InitCommonControls();
// The application icon (resource 128 on Windows), or null where there is none.
HICON LoadAppIcon();
// Calls `tick` on the UI thread every `periodMs` for the rest of the process, from whatever
// loop runs there (the main loop, modal dialogs, message boxes). False when no timer can be
// had (the null backend has no free-running loop).
bool StartUiTicker(UINT periodMs, void (*tick)());

}  // namespace fw
