// The executable's own path and the process's current directory.
#pragma once

#include <string>

namespace platform {

// Full path of the running executable (empty on failure).
std::wstring ExecutablePath();

// What starts this program, for the start-at-logon entry: the executable's full path, or on
// Linux the package's launcher when that started it (the launcher names itself in the
// environment variable ORVANTA_LAUNCHER, an absolute path to an executable file). The .deb's
// launcher brings the user's copy of the program up to the installed package before it runs
// it, so a logon that starts the launcher runs the upgraded program.
std::wstring LaunchPath();

// Folder of the running executable: the path before its last separator (empty when none).
std::wstring ExecutableFolder();

// The current directory (empty on failure).
std::wstring GetCurrentDir();

// Makes dir the current directory; false on failure.
bool SetCurrentDir(const std::wstring& dir);

}  // namespace platform
