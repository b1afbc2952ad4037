// Linux: the file layer under the profile engine: reading a settings file's bytes, and
// replacing them atomically so that a crash or a power cut leaves the old file or the new
// one, never a torn or empty one.
#pragma once

#include <string>
#include <string_view>

namespace profile {

// kRefused: the path is not a regular file (a FIFO, a device, a folder, or a link to one) or
// is larger than kMaxSettingsFileBytes. Readers treat it as missing, writers leave it alone:
// reading a FIFO would hang the start, and a huge file is no settings file.
enum class ReadResult { kOk, kMissing, kError, kRefused };

inline constexpr long long kMaxSettingsFileBytes = 1024 * 1024;

ReadResult ReadFileBytes(const std::string& path, std::string& bytes);

// Writes bytes to a new file beside path, flushes it to the disk, renames it over path and
// flushes the folder. A symbolic link is followed, so the link stays; an existing file keeps
// its permissions. False, with path untouched, when path is a read-only file or anything fails.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Test seam: called when half of the new bytes have been written, so a test can end the
// process there, as a crash or a power cut would. Null (the default) does nothing.
using MidWriteHook = void (*)();
void SetMidWriteHookForTesting(MidWriteHook hook);

}  // namespace profile
