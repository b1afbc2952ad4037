// Linux: executable path from /proc/self/exe, current directory from getcwd/chdir.
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/process_paths.h"
#include "platform/utf8.h"

namespace platform {

std::wstring ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return {};
  return FromUtf8(std::string(buffer, static_cast<std::size_t>(n)));
}

std::wstring GetCurrentDir() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof(buffer)) == nullptr) return {};
  return FromUtf8(buffer);
}

bool SetCurrentDir(const std::wstring& dir) { return chdir(ToUtf8(dir).c_str()) == 0; }

}  // namespace platform
