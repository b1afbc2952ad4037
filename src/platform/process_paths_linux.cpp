// Linux: executable path from /proc/self/exe, the launcher that started it from the
// environment, current directory from getcwd/chdir.
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/process_paths.h"
#include "platform/utf8.h"

namespace platform {

std::wstring ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return {};
  return FromUtf8(std::string(buffer, static_cast<std::size_t>(n)));
}

std::wstring LaunchPath() {
  const char* launcher = std::getenv("ORVANTA_LAUNCHER");
  struct stat info {};
  if (launcher != nullptr && launcher[0] == '/' && stat(launcher, &info) == 0 &&
      S_ISREG(info.st_mode) && access(launcher, X_OK) == 0)
    return FromUtf8(launcher);
  return ExecutablePath();
}

std::wstring GetCurrentDir() {
  // glibc sizes the buffer to the folder's real length, which may exceed PATH_MAX.
  const std::unique_ptr<char, decltype(&std::free)> dir(getcwd(nullptr, 0), &std::free);
  if (dir == nullptr) return {};
  return FromUtf8(dir.get());
}

bool SetCurrentDir(const std::wstring& dir) { return chdir(ToUtf8(dir).c_str()) == 0; }

}  // namespace platform
