// mpv backend: which paths the player opens. Only local regular files, named by absolute
// path so that libmpv can take them for nothing but a file (never a URL or a protocol).
#pragma once

#include <optional>
#include <string>

namespace playback::detail {

// The file's absolute path in UTF-8, or nothing when it is not a local regular file.
std::optional<std::string> LocalMediaPath(const wchar_t* path);

}  // namespace playback::detail
