// DirectShow backend: which paths the player opens. Files named by a full path on one of this
// computer's drives, a mapped network drive, or a server's share (\\server\share\name, also
// written with forward slashes). Refused before DirectShow sees them: addresses (http://,
// mms://, file://...), device and raw paths (\\.\, \\?\, which reach pipes, ports and disks
// that may block a read or have no end), relative paths and streams of a file (name:stream).
#pragma once

#include <optional>
#include <string_view>

namespace playback::detail {

// Tells a file's content apart from what was there before under the same name.
struct FileStamp {
  unsigned long long size = 0;
  unsigned long long written = 0;  // last write time, FILETIME units
  bool operator==(const FileStamp&) const = default;
};

// Where a path's file lives, read from its text alone.
enum class PathRoot {
  kRefused,  // no full path of a file the player opens
  kDrive,    // X:\... (its drive's type still decides)
  kShare,    // \\server\share\name
};
PathRoot RootOf(std::wstring_view path);

// The stamp of the file the path names; none when the player does not open that path or no
// file is there now (a share that cannot be reached included).
std::optional<FileStamp> LocalFileStamp(const wchar_t* path);

}  // namespace playback::detail
