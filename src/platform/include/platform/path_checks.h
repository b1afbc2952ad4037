// What a path names on disk, relative paths taken against the current directory.
#pragma once

#include <string>

namespace platform {

// Whether the path names something on disk, a file or a folder.
bool PathExists(const std::wstring& path);

// Whether the path exists and may be opened for reading.
bool IsReadableFile(const std::wstring& path);

}  // namespace platform
