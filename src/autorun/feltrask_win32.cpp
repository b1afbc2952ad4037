// Feltrask for Windows: the start-at-logon entry as a value of the current user's Run key.
// No DllMain, no state between calls; the DLL links only system DLLs.
#include <cstdint>
#include <cwchar>
#include <utility>

#include <windows.h>

#include "feltrask/feltrask.h"

static_assert(sizeof(LONG) == sizeof(std::int32_t), "the status crosses the boundary as LONG");

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kWriteFailedText[] = L"添加自启动失败\n可能是360拦截";
constexpr wchar_t kWriteFailedCaption[] = L"友情提示";

// Owns one open registry key; closes it on every path.
class RegistryKey {
 public:
  RegistryKey() = default;
  explicit RegistryKey(HKEY key) : key_(key) {}
  RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
      Close();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey() { Close(); }

  HKEY get() const { return key_; }
  void Close() {
    if (key_ != nullptr) RegCloseKey(std::exchange(key_, nullptr));
  }

 private:
  HKEY key_ = nullptr;
};

// An empty or missing name would address the Run key's unnamed default value instead of an
// entry of its own.
bool IsUsableValueName(const wchar_t* name) { return name != nullptr && name[0] != L'\0'; }

bool WriteStringValue(HKEY key, const wchar_t* name, const wchar_t* data) {
  const std::size_t characters = std::wcslen(data) + 1;  // with the terminating null
  if (characters > MAXDWORD / sizeof(wchar_t)) return false;
  const auto bytes = static_cast<DWORD>(characters * sizeof(wchar_t));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), bytes) ==
         ERROR_SUCCESS;
}

}  // namespace

extern "C" bool AutoRunAppilaction(const wchar_t* data, const wchar_t* valueName) {
  if (data == nullptr || !IsUsableValueName(valueName)) return false;
  HKEY opened = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  RegistryKey key(opened);
  const bool written = WriteStringValue(key.get(), valueName, data);
  // Closed before the warning so no handle stays open while the box waits for the user.
  key.Close();
  if (!written) MessageBoxW(nullptr, kWriteFailedText, kWriteFailedCaption, MB_OK | MB_ICONWARNING);
  return written;
}

extern "C" std::int32_t CancelAutoRunApplication(const wchar_t* valueName) {
  if (!IsUsableValueName(valueName)) return ERROR_INVALID_PARAMETER;
  HKEY opened = nullptr;
  const LONG openStatus = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_ALL_ACCESS, &opened);
  if (openStatus != ERROR_SUCCESS) return openStatus;
  RegistryKey key(opened);
  return RegDeleteValueW(key.get(), valueName);
}
