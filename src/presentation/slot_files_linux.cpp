// Linux: a slot's path exists as a file or a folder.
#include <sys/stat.h>

#include "platform/utf8.h"
#include "presentation/slot_files.h"

bool PathExists(const std::wstring& path) {
  struct stat info;
  return !path.empty() && stat(platform::ToUtf8(path).c_str(), &info) == 0;
}
