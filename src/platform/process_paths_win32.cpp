// Windows: executable path from GetModuleFileNameW, current directory from the Win32 calls.
#include <windows.h>

#include "platform/process_paths.h"

namespace platform {

std::wstring ExecutablePath() {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return std::wstring(buffer, n);
}

// Nothing stands between a Windows install and its program.
std::wstring LaunchPath() { return ExecutablePath(); }

std::wstring GetCurrentDir() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return {};
  std::wstring dir(needed, L'\0');
  const DWORD n = GetCurrentDirectoryW(needed, dir.data());
  if (n == 0 || n >= needed) return {};
  dir.resize(n);
  return dir;
}

bool SetCurrentDir(const std::wstring& dir) { return SetCurrentDirectoryW(dir.c_str()) != 0; }

}  // namespace platform
