// win32 backend: the real modal message box.
#include "backend_win32.h"
#include "framework/detail/backend.h"
#include "framework/detail/handler_nesting.h"

namespace fw::detail {

int BackendMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  detail::NestedLoopScope nested;
  return ::MessageBoxW(owner, text, caption, type);
}

}  // namespace fw::detail
