// Linux: path checks through stat and access(R_OK).
#include <sys/stat.h>
#include <unistd.h>

#include "platform/path_checks.h"
#include "platform/utf8.h"

namespace platform {

bool PathExists(const std::wstring& path) {
  struct stat info;
  return !path.empty() && stat(ToUtf8(path).c_str(), &info) == 0;
}

bool IsReadableFile(const std::wstring& path) {
  return !path.empty() && access(ToUtf8(path).c_str(), R_OK) == 0;
}

}  // namespace platform
