// The executable's own path and the process's current directory.
#pragma once

#include <string>

namespace platform {

// Full path of the running executable (empty on failure).
std::wstring ExecutablePath();

// Folder of the running executable: the path before its last separator (empty when none).
std::wstring ExecutableFolder();

// The current directory (empty on failure).
std::wstring GetCurrentDir();

// Makes dir the current directory; false on failure.
bool SetCurrentDir(const std::wstring& dir);

}  // namespace platform
