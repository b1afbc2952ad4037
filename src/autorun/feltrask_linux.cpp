// Feltrask for Linux: the start-at-logon entry as an XDG autostart desktop file,
// <autostart folder>/<value name>.desktop. Same exports and result codes as on Windows:
// ENOENT (2) is ERROR_FILE_NOT_FOUND's number, so "no such entry" reads the same.
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include <unistd.h>

#include "atomic_file_linux.h"
#include "autostart_folder_linux.h"
#include "desktop_entry_linux.h"
#include "failure_message_linux.h"
#include "feltrask/feltrask.h"

namespace {

// The value name becomes a file name: it must be one path component.
bool IsUsableValueName(const wchar_t* name) {
  if (name == nullptr) return false;
  const std::wstring_view view(name);
  return !view.empty() && view != L"." && view != L".." &&
         view.find(L'/') == std::wstring_view::npos;
}

std::string EntryFileName(const wchar_t* valueName) {
  return feltrask::detail::ToUtf8(valueName) + ".desktop";
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool AutoRunAppilaction(
    const wchar_t* data, const wchar_t* valueName) {
  using namespace feltrask::detail;
  if (data == nullptr || !IsUsableValueName(valueName)) return false;
  const std::string folder = AutostartFolder();
  if (folder.empty() || CreateFolders(folder) != 0) return false;
  if (WriteFileAtomically(folder, EntryFileName(valueName), DesktopEntryText(valueName, data)) !=
      0) {
    ShowWriteFailedMessage();
    return false;
  }
  return true;
}

extern "C" __attribute__((visibility("default"))) std::int32_t CancelAutoRunApplication(
    const wchar_t* valueName) {
  using namespace feltrask::detail;
  if (!IsUsableValueName(valueName)) return EINVAL;
  const std::string folder = AutostartFolder();
  if (folder.empty()) return ENOENT;
  if (unlink((folder + "/" + EntryFileName(valueName)).c_str()) == 0) return 0;
  // A path through something that is not a folder cannot hold the entry either.
  return errno == ENOTDIR ? ENOENT : errno;
}
