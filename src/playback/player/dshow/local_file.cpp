// DirectShow backend: which paths the player will open.
#include "local_file.h"

#include <cwchar>

#include <windows.h>

namespace playback::detail {
namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool IsLocalFile(const wchar_t* path) {
  if (!path || !IsDriveLetter(path[0]) || path[1] != L':' || !IsSeparator(path[2])) return false;
  // A second colon names a stream inside a file, or is no path at all.
  if (std::wcschr(path + 2, L':')) return false;
  const wchar_t root[] = {path[0], L':', L'\\', L'\0'};
  switch (GetDriveTypeW(root)) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
      break;
    default:
      return false;
  }
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace playback::detail
