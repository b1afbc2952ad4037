// Windows: appends a line to the file named by ORV_POWER_OFF_MARKER, the power-off
// recorder's record.
#include <string>
#include <string_view>

#include <windows.h>

#include "power_off_marker.h"

namespace platform::detail {
namespace {

std::wstring MarkerPath() {
  // Without a buffer the call returns the size including the terminator: 0 when unset, 1 when
  // empty.
  const DWORD needed = GetEnvironmentVariableW(L"ORV_POWER_OFF_MARKER", nullptr, 0);
  if (needed <= 1) return {};
  std::wstring path(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"ORV_POWER_OFF_MARKER", path.data(), needed);
  // Success returns the length without the terminator, so nine characters give 10 above and 9
  // here; 10 or more means the value grew in between.
  if (length == 0 || length >= needed) return {};
  path.resize(length);
  return path;
}

}  // namespace

void AppendMarkerLine(std::string_view line) {
  const std::wstring path = MarkerPath();
  if (path.empty()) return;
  // Append access alone puts each write at the file's end, and OPEN_ALWAYS keeps earlier lines.
  const HANDLE file =
      CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::string text(line);
  text += '\n';
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace platform::detail
