// The Win32 vocabulary our classes are written in: HWND, WPARAM, LPARAM, WM_*, VK_*, MB_*...
// On Windows these come from <windows.h>; elsewhere from our own definitions with the
// same values, so message numbers, keys and styles mean the same thing on every target.
#pragma once

#include "base/platform_types.h"
