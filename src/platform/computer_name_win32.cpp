// The computer's name on Windows: GetComputerNameW (the NetBIOS name).
#include <windows.h>

#include <array>
#include <string>

#include "platform/computer_name.h"

namespace platform {

std::wstring ComputerName() {
  std::array<wchar_t, MAX_COMPUTERNAME_LENGTH + 1> name{};
  DWORD size = static_cast<DWORD>(name.size());
  if (!GetComputerNameW(name.data(), &size)) return {};
  return std::wstring(name.data(), size);
}

}  // namespace platform
