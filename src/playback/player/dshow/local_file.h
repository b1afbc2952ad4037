// The player opens only files on this computer's own drives: a full path with a drive
// letter naming an existing file. Addresses (http://, mms://, file://...), shares
// (\\server\...), device paths (\\?\, \\.\), relative paths, streams of a file (name:stream)
// and network drives are refused before DirectShow sees them.
#pragma once

namespace playback::detail {

bool IsLocalFile(const wchar_t* path);

}  // namespace playback::detail
