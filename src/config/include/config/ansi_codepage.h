// Narrow text in the system's ANSI code page <-> wide text: the code page of the process on
// Windows, the locale's multibyte encoding on Linux. Only tstring's helpers use it.
#pragma once

#include <string>
#include <string_view>

namespace codepage {

// Bytes the code page does not define become U+FFFD.
std::wstring AnsiToWide(std::string_view text);

// Characters the code page lacks become its default character '?', and *lossy is set.
std::string WideToAnsi(std::wstring_view text, bool* lossy);

}  // namespace codepage
