// Null backend: message boxes without a screen. With no hook installed a box is answered
// with IDOK at once, so headless runs never block.
#include "framework/detail/backend.h"

namespace fw::detail {

int BackendMessageBox(HWND, const wchar_t*, const wchar_t*, UINT) { return IDOK; }

}  // namespace fw::detail
