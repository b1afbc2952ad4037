// UTF-8 <-> wide text at the boundaries to POSIX, GTK and libmpv. Invalid input is
// replaced with U+FFFD rather than dropped, so a name never silently shortens.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

}  // namespace platform
