// mpv backend: local files only.
#include "local_media_path.h"

#include <filesystem>
#include <system_error>

#include "platform/utf8.h"

namespace playback::detail {

// Makes a relative path absolute against the current folder and returns it only if it leads to a
// regular file, symbolic links followed.
std::optional<std::string> LocalMediaPath(const wchar_t* path) {
  if (path == nullptr || *path == L'\0') return std::nullopt;
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(std::filesystem::path(platform::ToUtf8(path)), error);
  // The error overloads turn a failed lookup into nothing instead of an exception.
  if (error || !std::filesystem::is_regular_file(absolute, error) || error) return std::nullopt;
  return absolute.string();
}

}  // namespace playback::detail
