// Linux: the readable-file test through access(R_OK).
#include <unistd.h>

#include "file_access.h"
#include "platform/utf8.h"

namespace config_detail {

bool IsReadableFile(const std::wstring& path) {
  if (path.empty()) return false;
  return access(platform::ToUtf8(path).c_str(), R_OK) == 0;
}

}  // namespace config_detail
