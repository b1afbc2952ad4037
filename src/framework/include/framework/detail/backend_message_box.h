// Implemented by each backend: the real modal message box.
#pragma once

#include "base/types.h"

namespace fw::detail {

int BackendMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

}  // namespace fw::detail
