// The native identity of a window, for libraries that draw into it (the media player).
#pragma once

#include <cstdint>

#include "base/types.h"

namespace fw {

// Windows: the HWND itself; GTK: the X window id of the widget's native GdkWindow;
// null backend: 0 (no native window exists).
std::uintptr_t GetNativeWindowId(HWND window);

}  // namespace fw
