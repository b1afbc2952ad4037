// Linux: the text of the autostart desktop entry that starts a program at logon.
#pragma once

#include <string>
#include <string_view>

namespace feltrask::detail {

// Wide text (UTF-32 here) to UTF-8; code points that cannot be encoded become U+FFFD.
std::string ToUtf8(std::wstring_view text);

// The program path the entry must run: `data` itself, or its inside when the caller wrapped
// the path in double quotes (as on a Windows command line): a leading and a trailing quote.
std::wstring_view ProgramPathOf(std::wstring_view data);

// The Exec value that makes a launcher run exactly `path`, as one quoted argument.
std::string ExecValueFor(std::wstring_view path);

// The whole file: [Desktop Entry] with Type, Name and Exec.
std::string DesktopEntryText(std::wstring_view name, std::wstring_view data);

}  // namespace feltrask::detail
