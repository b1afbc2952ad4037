/*
 * Supplies the config tests with a folder stamp, UTF-16LE bytes and native paths.
 */
#include "config_test_support.h"

#include <algorithm>
#include <chrono>

#include "base/types.h"

namespace config_test {

// Fixed for the process, so the caller's counter separates its folders; the remainder fits a
// 32-bit long.
long ScratchFolder::UniqueStamp() {
  // Distinct per process without a platform call: the start time separates parallel runs.
  static const long value =
      static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
  return value;
}

std::string Utf16LeWithMark(std::wstring_view text) {
  std::string bytes = "\xFF\xFE";
  for (const wchar_t c : text) {
    const auto cp = static_cast<char32_t>(c);
    const auto put = [&bytes](char32_t unit) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>((unit >> 8) & 0xFF);
    };
    // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, giving D83D and DE00,
    // written as 3D D8 00 DE.
    if (cp >= 0x10000) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
  }
  return bytes;
}

std::wstring Native(std::wstring path) {
  std::replace(path.begin(), path.end(), L'\\', fw::kPathSeparator);
  return path;
}

}  // namespace config_test
