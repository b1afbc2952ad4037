// Windows: the readable-file test through _waccess with read permission.
#include <io.h>

#include "file_access.h"

namespace config_detail {

bool IsReadableFile(const std::wstring& path) {
  if (path.empty()) return false;
  return _waccess(path.c_str(), 4) == 0;
}

}  // namespace config_detail
