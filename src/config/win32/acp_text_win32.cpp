// Windows: ANSI code page conversions with MultiByteToWideChar / WideCharToMultiByte (CP_ACP).
#include <climits>

#include <windows.h>

#include "acp_text.h"

namespace acp_text {

bool Decode(std::string_view bytes, bool strict, std::wstring& text) {
  text.clear();
  if (bytes.empty()) return true;
  if (bytes.size() > INT_MAX) return false;
  const int size = static_cast<int>(bytes.size());
  // A UTF-8 ANSI code page takes no flag but the strict one.
  const DWORD flags = strict ? MB_ERR_INVALID_CHARS : GetACP() == CP_UTF8 ? 0 : MB_PRECOMPOSED;
  const int needed = MultiByteToWideChar(CP_ACP, flags, bytes.data(), size, nullptr, 0);
  if (needed <= 0) return false;
  text.resize(static_cast<std::size_t>(needed));
  const int written = MultiByteToWideChar(CP_ACP, flags, bytes.data(), size, text.data(), needed);
  text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return written == needed;
}

bool Encode(std::wstring_view text, bool strict, std::string& bytes, bool* lossy) {
  bytes.clear();
  if (text.empty()) return true;
  if (text.size() > INT_MAX) return false;
  const int size = static_cast<int>(text.size());
  // A UTF-8 ANSI code page takes neither the composite check nor the default-used report:
  // strictly, it fails on bad text instead.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = strict ? (utf8 ? WC_ERR_INVALID_CHARS : 0) : (utf8 ? 0 : WC_COMPOSITECHECK);
  const int needed =
      WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return false;
  bytes.resize(static_cast<std::size_t>(needed));
  BOOL usedDefault = FALSE;
  const int written = WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), needed,
                                          nullptr, utf8 ? nullptr : &usedDefault);
  bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  if (usedDefault && lossy != nullptr) *lossy = true;
  return written == needed && !(strict && usedDefault);
}

}  // namespace acp_text
