// GTK backend: Windows-style filter strings as case-insensitive GTK file filters.
#include <cwctype>

#include "framework/gtk/file_filter.h"
#include "platform/utf8.h"

namespace fw::gtk {
namespace {

// Cuts a Windows filter string at its bars and turns each pair of name and patterns into a filter
// whose globs match either case. ParseFileFilter splits the pattern field again at semicolons,
// trims the pieces and passes them to CaseInsensitiveGlob. Split and Trim return views into the
// caller's string, which must outlive them, while the finished entries own UTF-8 copies.
std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
  std::vector<std::wstring_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = text.find(separator, start);
    if (cut == std::wstring_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
}

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string CaseInsensitiveGlob(std::wstring_view pattern) {
  // Taken as a glob, this would demand a dot and miss names without an extension.
  if (pattern == L"*.*") return "*";
  std::wstring glob;
  for (const wchar_t c : pattern) {
    const wchar_t lower = static_cast<wchar_t>(std::towlower(c));
    const wchar_t upper = static_cast<wchar_t>(std::towupper(c));
    // Characters without case, such as digits, dots and the wildcards, have equal forms and skip
    // the class.
    if (lower != upper) {
      glob += L'[';
      glob += lower;
      glob += upper;
      glob += L']';
    } else if (c == L'[') {
      glob += L"[[]";  // a literal bracket in a Windows pattern
    } else {
      glob += c;
    }
  }
  return platform::ToUtf8(glob);
}

std::vector<FileFilterEntry> ParseFileFilter(std::wstring_view filter) {
  std::vector<FileFilterEntry> filters;
  const std::vector<std::wstring_view> fields = Split(filter, L'|');
  // Stops before a name that has no pattern field: "A|*.a|" splits into three fields, and the
  // empty third is never read.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    const std::wstring_view name = fields[i];
    const std::wstring_view patterns = fields[i + 1];
    if (name.empty() && patterns.empty()) break;  // "||" ends the list
    FileFilterEntry entry;
    entry.name = platform::ToUtf8(name);
    for (const std::wstring_view p : Split(patterns, L';')) {
      const std::wstring_view trimmed = Trim(p);
      if (!trimmed.empty()) entry.patterns.push_back(CaseInsensitiveGlob(trimmed));
    }
    if (!entry.patterns.empty()) filters.push_back(std::move(entry));
  }
  return filters;
}

}  // namespace fw::gtk
