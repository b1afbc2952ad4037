// Helpers for the toolkit's tests: a recorder for message boxes, a scratch folder that is
// also the current directory, and whole-file byte access.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "framework/message_box.h"
#include "platform/process_paths.h"

namespace config_test {

struct RecordedBox {
  std::wstring text;
  std::wstring caption;
  UINT type;
  HWND owner;
};

// Records every message box instead of showing it, for the lifetime of the object.
class MessageRecorder {
 public:
  MessageRecorder() {
    m_previous = fw::SetMessageBoxHook(
        [this](HWND owner, std::wstring_view text, std::wstring_view caption, UINT type) {
          boxes.push_back({std::wstring(text), std::wstring(caption), type, owner});
          return IDOK;
        });
  }
  ~MessageRecorder() { fw::SetMessageBoxHook(std::move(m_previous)); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }

  std::vector<RecordedBox> boxes;

 private:
  fw::MessageBoxHook m_previous;
};

// A fresh folder under the system's temp folder, made the current directory; both are
// restored and the folder removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    static int counter = 0;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 1000; ++attempt) {
      m_path = base / ("orv_config_test_" + std::to_string(UniqueStamp()) + "_" +
                       std::to_string(counter++));
      if (std::filesystem::create_directory(m_path, m_error)) break;
    }
    m_previous = platform::GetCurrentDir();
    platform::SetCurrentDir(m_path.wstring());
  }
  ~ScratchFolder() {
    platform::SetCurrentDir(m_previous);
    std::filesystem::remove_all(m_path, m_error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

 private:
  static long UniqueStamp();

  std::filesystem::path m_path;
  std::wstring m_previous;
  std::error_code m_error;
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Text as a UTF-16LE file with its byte-order mark: the encoding the system's profile
// functions keep for any text, whatever the ANSI code page.
std::string Utf16LeWithMark(std::wstring_view text);

// Wide text as the separator of this platform: "Bin\\config.ini" with the right separator.
std::wstring Native(std::wstring path);

}  // namespace config_test
