// Windows: the profile functions are the system's own (GetPrivateProfile*/WritePrivateProfile*),
// with the entry checks every platform shares.
#include <algorithm>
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

}  // namespace

int GetInt(std::wstring_view app, std::wstring_view key, int defaultValue, std::wstring_view file) {
  const std::wstring appName = CText(app);
  const std::wstring keyName = CText(key);
  if (!IsSupportedName(appName, keyName)) return defaultValue;
  return static_cast<int>(
      GetPrivateProfileIntW(appName.c_str(), keyName.c_str(), defaultValue, CText(file).c_str()));
}

std::wstring GetString(std::wstring_view app, std::wstring_view key, std::wstring_view defaultValue,
                       std::wstring_view file, std::size_t bufferSize) {
  const std::wstring appName = CText(app);
  const std::wstring keyName = CText(key);
  const std::wstring fallback = CText(defaultValue);
  if (!IsSupportedName(appName, keyName)) {
    return ReadString(IniDocument(), appName, keyName, fallback, bufferSize);
  }
  const std::wstring fileName = CText(file);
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
  return WritePrivateProfileStringW(appName.c_str(), keyName.c_str(), text.c_str(),
                                    CText(file).c_str()) != FALSE;
}

}  // namespace profile
