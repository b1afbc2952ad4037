// Windows: the profile functions are the system's own (GetPrivateProfile*/WritePrivateProfile*),
// with the entry checks every platform shares. A write goes to a copy of the file beside it,
// which is flushed and then moved over the file, so a power cut or a kill during the write
// leaves the old file or the new one, whole. A path that is not a plain file, or a file over
// 1 MiB, reads as missing and is never written.
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include <windows.h>

#include "config/profile.h"
#include "config/profile_engine.h"

namespace profile {
namespace {

// The system functions take zero-terminated text: anything after a zero is not seen.
std::wstring CText(std::wstring_view text) {
  return std::wstring(text.substr(0, text.find(L'\0')));
}

bool IsSupportedName(const std::wstring& app, const std::wstring& key) {
  return !TrimBlanks(app).empty() && !TrimBlanks(key).empty();
}

constexpr ULONGLONG kMaxSettingsFileBytes = 1024 * 1024;

enum class FileKind { kMissing, kPlain, kRefused };

FileKind KindOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return FileKind::kMissing;
  const ULONGLONG size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0 ||
      size > kMaxSettingsFileBytes) {
    return FileKind::kRefused;
  }
  return FileKind::kPlain;
}

// What the profile functions read: the file itself, or (refused) a name that does not exist,
// so every read gives its default exactly as for a missing file.
std::wstring ReadableName(const std::wstring& path) {
  return KindOf(path) == FileKind::kRefused ? path + L".refused-missing" : path;
}

// A name beside the target that no other write uses (per process and per write).
std::wstring TempNameBeside(const std::wstring& target) {
  static std::atomic<unsigned> counter{0};
  return target + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(counter++);
}

bool FlushToDisk(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(file) != FALSE;
  CloseHandle(file);
  return flushed;
}

}  // namespace

int GetInt(std::wstring_view app, std::wstring_view key, int defaultValue, std::wstring_view file) {
  const std::wstring appName = CText(app);
  const std::wstring keyName = CText(key);
  if (!IsSupportedName(appName, keyName)) return defaultValue;
  return static_cast<int>(GetPrivateProfileIntW(appName.c_str(), keyName.c_str(), defaultValue,
                                                ReadableName(CText(file)).c_str()));
}

std::wstring GetString(std::wstring_view app, std::wstring_view key, std::wstring_view defaultValue,
                       std::wstring_view file, std::size_t bufferSize) {
  const std::wstring appName = CText(app);
  const std::wstring keyName = CText(key);
  const std::wstring fallback = CText(defaultValue);
  if (!IsSupportedName(appName, keyName)) {
    return ReadString(IniDocument(), appName, keyName, fallback, bufferSize);
  }
  const std::wstring fileName = ReadableName(CText(file));
  // Without a limit the buffer grows until the value fits: a cut value comes back as
  // exactly size - 1 characters.
  std::size_t size = bufferSize > 0 ? bufferSize : 1024;
  while (true) {
    std::vector<wchar_t> buffer(size, L'\0');
    const DWORD length =
        GetPrivateProfileStringW(appName.c_str(), keyName.c_str(), fallback.c_str(), buffer.data(),
                                 static_cast<DWORD>(size), fileName.c_str());
    if (bufferSize > 0 || length + 1 < size || size >= (std::size_t{1} << 24)) {
      return std::wstring(buffer.data(), std::min<std::size_t>(length, size - 1));
    }
    size *= 4;
  }
}

bool WriteString(std::wstring_view app, std::wstring_view key, std::wstring_view value,
                 std::wstring_view file) {
  const std::wstring appName = CText(app);
  const std::wstring keyName = CText(key);
  const std::wstring text = CText(value);
  if (!IsWritableEntry(appName, keyName, text)) return false;
  const std::wstring target = CText(file);
  const FileKind kind = KindOf(target);
  if (kind == FileKind::kRefused) return false;

  // The copy keeps the file's bytes, and so its encoding; a new file starts as the system
  // would start it. The system writes the entry into the copy with its own rules.
  const std::wstring temp = TempNameBeside(target);
  if (kind == FileKind::kPlain && !CopyFileW(target.c_str(), temp.c_str(), FALSE)) return false;
  const bool written = WritePrivateProfileStringW(appName.c_str(), keyName.c_str(), text.c_str(),
                                                  temp.c_str()) != FALSE &&
                       FlushToDisk(temp) &&
                       MoveFileExW(temp.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  if (!written) DeleteFileW(temp.c_str());
  return written;
}

}  // namespace profile
