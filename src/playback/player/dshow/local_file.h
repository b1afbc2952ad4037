// The player opens only files on this computer's own drives: a full path with a drive
// letter naming an existing file. Addresses (http://, mms://, file://...), shares
// (\\server\...), device paths (\\?\, \\.\), relative paths, streams of a file (name:stream)
// and network drives are refused before DirectShow sees them.
#pragma once

#include <optional>

namespace playback::detail {

// Tells a file's content apart from what was there before under the same name.
struct FileStamp {
  unsigned long long size = 0;
  unsigned long long written = 0;  // last write time, FILETIME units
  bool operator==(const FileStamp&) const = default;
};

// The stamp of a local file; none when the path names no local file.
std::optional<FileStamp> LocalFileStamp(const wchar_t* path);

}  // namespace playback::detail
