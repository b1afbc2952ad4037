// Linux: file handles are descriptors; 0 is a valid one.
#include <unistd.h>

#include "config/file_handle.h"

namespace _FILE {

bool FileHandle::IsValidNative(Native handle) noexcept { return handle >= 0; }

void FileHandle::CloseNative(Native handle) noexcept { close(static_cast<int>(handle)); }

}  // namespace _FILE
