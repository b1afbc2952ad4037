// Windows: the real Win32 definitions.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace fw {
// The folder separator of this platform: every path the program builds uses it.
inline constexpr wchar_t kPathSeparator = L'\\';
}  // namespace fw
