#include "config/tstring.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "config/ansi_codepage.h"
#include "config_message.h"

namespace {

// Longest output tried before giving up on a format that cannot be produced.
constexpr std::size_t kMaxFormatOutput = std::size_t{1} << 20;

bool IsIn(wchar_t c, const wchar_t* set) { return c != L'\0' && std::wcschr(set, c) != nullptr; }

// Wide printf functions disagree on "%s": Windows' takes a wide string, C99's (glibc, mingw's
// conforming one) a narrow one. "%ls" and "%lc" mean wide on all of them, so the format is
// rewritten to those before it is used.
std::wstring WithWideStringConversions(const wchar_t* format) {
  std::wstring out;
  const wchar_t* p = format;
  while (*p != L'\0') {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    out += *p++;
    if (*p == L'%') {
      out += *p++;
      continue;
    }
    while (IsIn(*p, L"-+ #0")) out += *p++;
    while (IsIn(*p, L"0123456789*")) out += *p++;
    if (*p == L'.') {
      out += *p++;
      while (IsIn(*p, L"0123456789*")) out += *p++;
    }
    bool hasLength = false;
    while (IsIn(*p, L"hlLqjztI")) {
      hasLength = true;
      out += *p++;
    }
    if ((*p == L's' || *p == L'c') && !hasLength) out += L'l';
    if (*p != L'\0') out += *p++;
  }
  return out;
}

}  // namespace

tstring::tstring(const char* text) { AssignMultiByte(text); }

tstring::~tstring() = default;

void tstring::AssignMultiByte(const char* text) {
  if (text == nullptr || *text == '\0') return;
  const std::wstring converted = codepage::AnsiToWide(text);
  if (converted.empty()) return;
  // The same as formatting it with "%s": the result is cut like every formatted text.
  assign(converted, 0, kFormatBufferSize - 1);
}

tstring& tstring::ToUpper() {
  for (wchar_t& c : *this) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return *this;
}

tstring& tstring::ToLower() {
  for (wchar_t& c : *this) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return *this;
}

void tstring::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void tstring::FormatV(const wchar_t* format, va_list args) {
  clear();
  if (format == nullptr) return;
  const std::wstring portable = WithWideStringConversions(format);
  // Some vswprintf return -1 when the output does not fit and leave the buffer unspecified,
  // so the whole output is produced first and then cut.
  std::vector<wchar_t> buffer(kFormatBufferSize);
  while (true) {
    va_list attempt;
    va_copy(attempt, args);
    const int written = std::vswprintf(buffer.data(), buffer.size(), portable.c_str(), attempt);
    va_end(attempt);
    if (written >= 0 && static_cast<std::size_t>(written) < buffer.size()) {
      assign(buffer.data(),
             std::min<std::size_t>(static_cast<std::size_t>(written), kFormatBufferSize - 1));
      return;
    }
    if (buffer.size() >= kMaxFormatOutput) return;
    const std::size_t needed = written > 0 ? static_cast<std::size_t>(written) + 1 : 0;
    buffer.resize(std::max(buffer.size() * 2, needed));
  }
}

tstring tstring::Left(int n) const {
  if (n <= 0) return {};
  return tstring(substr(0, static_cast<std::size_t>(n)));
}

tstring tstring::Mid(int pos) const {
  const std::size_t start = pos <= 0 ? 0 : static_cast<std::size_t>(pos);
  if (start >= size()) return {};
  return tstring(substr(start));
}

char* ToMultiByte(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return nullptr;
  bool lossy = false;
  const std::string narrow = codepage::WideToAnsi(text, &lossy);
  if (narrow.empty()) return nullptr;
  if (lossy) {
    tstring message;
    message.Format(L"%s:字符串不能转化为多字节编码 ", text);
    config_detail::ShowConfigMessage(message.c_str());
  }
  char* copy = new char[narrow.size() + 1];
  std::memcpy(copy, narrow.c_str(), narrow.size() + 1);
  return copy;
}
