// Helpers for the Feltrask tests under Wine: an owned registry key, value reads, unique test
// value names and a scratch stand-in for HKEY_CURRENT_USER.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <windows.h>

namespace feltrask_test {

inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class Key {
 public:
  Key() = default;
  explicit Key(HKEY key) : key_(key) {}
  Key(Key&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  Key& operator=(Key&& other) noexcept {
    if (this != &other) {
      Reset();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() { Reset(); }

  static Key Open(HKEY root, const wchar_t* path, REGSAM access = KEY_READ) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, access, &key) != ERROR_SUCCESS) return {};
    return Key(key);
  }
  static Key Create(HKEY root, const wchar_t* path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
      return {};
    }
    return Key(key);
  }

  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }
  void Reset() {
    if (key_ != nullptr) RegCloseKey(std::exchange(key_, nullptr));
  }

 private:
  HKEY key_ = nullptr;
};

struct StoredValue {
  DWORD type = REG_NONE;
  std::wstring bytesAsText;  // the raw data, two bytes per wchar_t
  DWORD byteCount = 0;
};

// The raw value as stored, or nothing when the value (or the key) is missing.
inline std::optional<StoredValue> ReadValue(HKEY root, const wchar_t* keyPath,
                                            const std::wstring& name) {
  const Key key = Key::Open(root, keyPath);
  if (!key) return std::nullopt;
  StoredValue value;
  if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &value.type, nullptr, &value.byteCount) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.bytesAsText.assign((value.byteCount + 1) / sizeof(wchar_t), L'\0');
  DWORD size = value.byteCount;
  if (RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr,
                       reinterpret_cast<BYTE*>(value.bytesAsText.data()), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

// A value name no other run or test uses, so tests can run beside the real program.
inline std::wstring TestValueName(const wchar_t* purpose) {
  return L"OrvantaFeltraskTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + purpose;
}

// While alive, HKEY_CURRENT_USER of this process is a fresh, empty scratch key (so the Run
// key is missing); removed again with everything below it afterwards.
class ScratchCurrentUser {
 public:
  ScratchCurrentUser()
      : path_(L"Software\\OrvantaTests\\Feltrask-" + std::to_wstring(GetCurrentProcessId())),
        scratch_(Key::Create(HKEY_CURRENT_USER, path_.c_str())) {
    overridden_ = scratch_ && RegOverridePredefKey(HKEY_CURRENT_USER, scratch_.get()) == 0;
  }
  ScratchCurrentUser(const ScratchCurrentUser&) = delete;
  ScratchCurrentUser& operator=(const ScratchCurrentUser&) = delete;
  ~ScratchCurrentUser() {
    if (overridden_) RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    scratch_.Reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, path_.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvantaTests");  // only when empty
  }

  bool ok() const { return overridden_; }
  HKEY root() const { return scratch_.get(); }
  DWORD SubKeyCount() const {
    DWORD count = 0;
    RegQueryInfoKeyW(scratch_.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr);
    return count;
  }

 private:
  std::wstring path_;
  Key scratch_;
  bool overridden_ = false;
};

}  // namespace feltrask_test
