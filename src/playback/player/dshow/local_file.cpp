// DirectShow backend: which paths the player will open.
#include "local_file.h"

#include <cwchar>

#include <windows.h>

namespace playback::detail {
namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsLocalDrive(wchar_t letter) {
  const wchar_t root[] = {letter, L':', L'\\', L'\0'};
  switch (GetDriveTypeW(root)) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
      return true;
    default:
      return false;
  }
}

unsigned long long Join(DWORD high, DWORD low) {
  return (static_cast<unsigned long long>(high) << 32) | low;
}

}  // namespace

std::optional<FileStamp> LocalFileStamp(const wchar_t* path) {
  if (!path || !IsDriveLetter(path[0]) || path[1] != L':' || !IsSeparator(path[2])) return {};
  // A second colon names a stream inside a file, or is no path at all.
  if (std::wcschr(path + 2, L':') || !IsLocalDrive(path[0])) return {};
  // Opened rather than looked up: a file deleted while a graph still reads it keeps its
  // name until the graph lets it go, but it can no longer be opened.
  HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return FileStamp{Join(info.nFileSizeHigh, info.nFileSizeLow),
                   Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)};
}

}  // namespace playback::detail
