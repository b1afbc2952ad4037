// Windows: a slot's path exists as a file or a folder.
#include <windows.h>

#include "presentation/slot_files.h"

bool PathExists(const std::wstring& path) {
  return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
