// A move-only owner of one OS file handle (a HANDLE on Windows, a descriptor on Linux),
// closed on destruction when it is valid.
#pragma once

#include <cstdint>

namespace _FILE {

class FileHandle {
 public:
  using Native = std::intptr_t;
  // The invalid-handle value on both platforms (INVALID_HANDLE_VALUE, descriptor -1).
  static constexpr Native kNone = -1;

  FileHandle() noexcept = default;
  explicit FileHandle(Native handle) noexcept : m_handle(handle) {}
  ~FileHandle() { Reset(); }
  FileHandle(FileHandle&& other) noexcept : m_handle(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Neither null nor the invalid-handle value (on Linux: a descriptor >= 0).
  bool IsValid() const noexcept { return IsValidNative(m_handle); }
  Native Get() const noexcept { return m_handle; }
  Native Release() noexcept {
    const Native handle = m_handle;
    m_handle = kNone;
    return handle;
  }
  void Reset(Native handle = kNone) noexcept {
    if (IsValid()) CloseNative(m_handle);
    m_handle = handle;
  }

 private:
  static bool IsValidNative(Native handle) noexcept;
  static void CloseNative(Native handle) noexcept;

  Native m_handle = kNone;
};

}  // namespace _FILE
