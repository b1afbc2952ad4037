// Windows: file handles are kernel HANDLEs; both null and INVALID_HANDLE_VALUE mean none.
#include <windows.h>

#include "config/file_handle.h"

namespace _FILE {

bool FileHandle::IsValidNative(Native handle) noexcept {
  return handle != 0 && reinterpret_cast<HANDLE>(handle) != INVALID_HANDLE_VALUE;
}

void FileHandle::CloseNative(Native handle) noexcept {
  CloseHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace _FILE
