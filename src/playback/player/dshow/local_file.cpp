// DirectShow backend: which paths the player will open.
#include "local_file.h"

#include <cstddef>

#include <windows.h>

namespace playback::detail {
namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c; }

bool SameName(std::wstring_view a, std::wstring_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != lower[i]) return false;
  }
  return true;
}

// The text up to the next separator.
std::wstring_view FirstComponent(std::wstring_view text) {
  std::size_t end = 0;
  while (end < text.size() && !IsSeparator(text[end])) ++end;
  return text.substr(0, end);
}

// A server's or share's name: "." and "?" would make it a device path (\\.\, \\?\), and a name
// of dots and blanks only is a step between folders or trimmed away; wildcards name no one.
bool IsName(std::wstring_view name) {
  return name.find_first_not_of(L". ") != std::wstring_view::npos &&
         name.find_first_of(L"?*") == std::wstring_view::npos;
}

// A server's pipes and mailslots are reached through share-like names, but they are other
// programs, not files: opening one connects to it.
bool IsFileShare(std::wstring_view share) {
  return IsName(share) && !SameName(share, L"pipe") && !SameName(share, L"mailslot") &&
         !SameName(share, L"ipc$");
}

// Any drive whose files can be opened: this computer's own and mapped network drives. A letter
// with nothing behind it reads as DRIVE_NO_ROOT_DIR.
bool IsFileDrive(wchar_t letter) {
  const wchar_t root[] = {letter, L':', L'\\', L'\0'};
  switch (GetDriveTypeW(root)) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
    case DRIVE_REMOTE:
      return true;
    default:
      return false;
  }
}

unsigned long long Join(DWORD high, DWORD low) {
  return (static_cast<unsigned long long>(high) << 32) | low;
}

}  // namespace

PathRoot RootOf(std::wstring_view path) {
  // A colon after the drive's names a stream inside a file, or is no path at all.
  constexpr auto kNone = std::wstring_view::npos;
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
    return path.find(L':', 2) == kNone ? PathRoot::kDrive : PathRoot::kRefused;
  }
  if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1]) ||
      path.find(L':') != kNone) {
    return PathRoot::kRefused;
  }
  std::wstring_view rest = path.substr(2);
  const std::wstring_view server = FirstComponent(rest);
  rest.remove_prefix(server.size());
  if (!IsName(server) || rest.empty()) return PathRoot::kRefused;
  rest.remove_prefix(1);
  const std::wstring_view share = FirstComponent(rest);
  rest.remove_prefix(share.size());
  // The share's own folder is never a clip: a name inside it follows.
  if (!IsFileShare(share) || rest.size() < 2 || IsSeparator(rest[1])) return PathRoot::kRefused;
  return PathRoot::kShare;
}

std::optional<FileStamp> LocalFileStamp(const wchar_t* path) {
  if (!path) return {};
  switch (RootOf(path)) {
    case PathRoot::kRefused:
      return {};
    case PathRoot::kDrive:
      if (!IsFileDrive(path[0])) return {};
      break;
    case PathRoot::kShare:
      break;
  }
  // Opened rather than looked up: a file deleted while a graph still reads it keeps its
  // name until the graph lets it go, but it can no longer be opened. A share whose server
  // cannot be reached fails here too, after the network's own wait.
  HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  // A name that reaches a device (NUL, CON, a port) rather than a file on a disk is no clip.
  const bool known = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return FileStamp{Join(info.nFileSizeHigh, info.nFileSizeLow),
                   Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)};
}

}  // namespace playback::detail
