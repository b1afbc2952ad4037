// win32 backend: CFileDialog on the system's common open/save dialog.
// clang-format off
#include <windows.h>  // first: <commdlg.h> builds on it
#include <commdlg.h>
// clang-format on

#include <algorithm>
#include <string>
#include <vector>

#include "backend_win32.h"
#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"
#include "framework/file_dialog.h"

namespace fw {
namespace {

// Room for a long path (and, with multiple selection, several names).
constexpr std::size_t kPathBufferLength = 32768;

// "Name|*.a;*.b|...||" → "Name\0*.a;*.b\0...\0\0": the system's list of string pairs.
std::wstring NativeFilter(const std::wstring& filter) {
  std::wstring native = filter;
  std::replace(native.begin(), native.end(), L'|', L'\0');
  native.push_back(L'\0');  // with c_str()'s own, the list ends in two NULs
  return native;
}

}  // namespace

INT_PTR CFileDialog::DoModal() {
  const std::wstring filter = NativeFilter(Filter());
  std::vector<wchar_t> path(kPathBufferLength, L'\0');
  InitialFileName().copy(path.data(), std::min(InitialFileName().size(), path.size() - 1));

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = win32::ModalOwner(Parent());
  ofn.hInstance = win32::ModuleInstance();
  ofn.lpstrFilter = Filter().empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrInitialDir = m_initialDir.empty() ? nullptr : m_initialDir.c_str();
  ofn.lpstrDefExt = DefaultExt().empty() ? nullptr : DefaultExt().c_str();
  ofn.Flags = OFN_EXPLORER | Flags();

  BOOL chosen = FALSE;
  {
    detail::NestedLoopScope nested;
    chosen = IsOpenDialog() ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
  }
  if (!chosen) return IDCANCEL;
  FileDialogAccess::SetPathName(this, std::wstring(path.data()));
  return IDOK;
}

}  // namespace fw
