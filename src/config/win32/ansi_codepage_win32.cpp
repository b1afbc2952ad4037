// Windows: ANSI code page conversions with MultiByteToWideChar / WideCharToMultiByte (CP_ACP).
#include <climits>

#include <windows.h>

#include "config/ansi_codepage.h"

namespace codepage {

std::wstring AnsiToWide(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const DWORD flags = GetACP() == CP_UTF8 ? 0 : MB_PRECOMPOSED;  // UTF-8 takes no flag
  const int needed = MultiByteToWideChar(CP_ACP, flags, text.data(), size, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  const int written = MultiByteToWideChar(CP_ACP, flags, text.data(), size, wide.data(), needed);
  wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return wide;
}

std::string WideToAnsi(std::wstring_view text, bool* lossy) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  // A UTF-8 ANSI code page takes neither the composite check nor the default-used report.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_COMPOSITECHECK;
  BOOL usedDefault = FALSE;
  const int needed =
      WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  const int written = WideCharToMultiByte(CP_ACP, flags, text.data(), size, narrow.data(), needed,
                                          nullptr, utf8 ? nullptr : &usedDefault);
  narrow.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  if (usedDefault && lossy != nullptr) *lossy = true;
  return narrow;
}

}  // namespace codepage
