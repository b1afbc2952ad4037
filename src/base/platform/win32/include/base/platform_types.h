// Windows: the real Win32 definitions.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
// clang-format off
#include <windows.h>
#include <commdlg.h>  // OFN_*: left out of <windows.h> by WIN32_LEAN_AND_MEAN
// clang-format on

namespace fw {
// The folder separator of this platform: every path the program builds uses it.
inline constexpr wchar_t kPathSeparator = L'\\';
}  // namespace fw
