// Windows: path checks through GetFileAttributesW and _waccess with read permission.
#include <io.h>
#include <windows.h>

#include "platform/path_checks.h"

namespace platform {

bool PathExists(const std::wstring& path) {
  return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsReadableFile(const std::wstring& path) {
  constexpr int kReadPermission = 4;
  return !path.empty() && _waccess(path.c_str(), kReadPermission) == 0;
}

}  // namespace platform
