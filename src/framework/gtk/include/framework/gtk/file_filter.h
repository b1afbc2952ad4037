// GTK backend: the open-file dialog's Windows-style filter string as GTK file filters.
// GTK matches patterns case-sensitively, so every letter becomes a [xX] class.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fw::gtk {

struct FileFilterEntry {
  std::string name;                   // UTF-8, shown in the dialog's filter list
  std::vector<std::string> patterns;  // GTK glob patterns, UTF-8
};

// "Name|*.a;*.b|All|*.*||" -> {"Name", {"*.[aA]", "*.[bB]"}}, {"All", {"*"}}.
// An entry without a pattern part is dropped; an empty string gives no filters.
std::vector<FileFilterEntry> ParseFileFilter(std::wstring_view filter);
// One Windows pattern as a case-insensitive GTK glob ("*.*" matches every file, as there).
std::string CaseInsensitiveGlob(std::wstring_view pattern);

}  // namespace fw::gtk
