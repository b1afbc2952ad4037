/*
 * Reads and edits INI text line by line without reformatting it. The IniDocument constructor
 * splits the text into lines that each keep their own line end, SetValue changes or inserts single
 * lines, and Text joins them again, so comments, spacing and mixed line ends elsewhere survive.
 * Lookups classify the lines afresh on each call, so there is no index to keep in step with edits.
 * ReadString and ReadInt sit on top of FindValue and add defaults, quote removal, the buffer limit
 * and number parsing. Where a section or key occurs twice, lookups and edits use the first.
 */
#include "config/profile_engine.h"

#include <cstdint>

namespace profile {
namespace {

// Comments have no kind of their own: a line starting with ';' is classified as a key line.
enum class LineKind { kBlank, kSection, kKey };

// The views point into the classified line, so they must not be used once that line has been
// changed.
struct LineInfo {
  LineKind kind = LineKind::kBlank;
  std::wstring_view name;   // section or key name, trimmed
  bool hasEquals = false;   // key lines only
  std::size_t equals = 0;   // index of the first '=' in the line
  std::wstring_view value;  // trimmed text after the first '='
};

LineInfo Classify(std::wstring_view line) {
  LineInfo info;
  const std::wstring_view trimmed = TrimBlanks(line);
  if (trimmed.empty()) return info;
  if (trimmed.front() == L'[') {
    // Searching from the right lets a name contain a bracket: "[a]b] x" names the section "a]b",
    // and the text after it is ignored. Without any ']' the line falls through and becomes a key
    // line.
    const std::size_t close = trimmed.rfind(L']');
    if (close != std::wstring_view::npos && close > 0) {
      info.kind = LineKind::kSection;
      info.name = TrimBlanks(trimmed.substr(1, close - 1));
      return info;
    }
  }
  info.kind = LineKind::kKey;
  // Searched in the untrimmed line, because SetValue cuts the stored content at this index. "  a =
  // 1" gives index 4, name "a" and value "1".
  const std::size_t equals = line.find(L'=');
  if (equals == std::wstring_view::npos) {
    info.name = trimmed;
    return info;
  }
  info.hasEquals = true;
  info.equals = equals;
  info.name = TrimBlanks(line.substr(0, equals));
  info.value = TrimBlanks(line.substr(equals + 1));
  return info;
}

// Folds A to Z only, independent of locale, so accented letters must match exactly.
wchar_t AsciiLower(wchar_t c) {
  return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
}

std::wstring_view TrimTrailingSpaces(std::wstring_view text) {
  // The profile functions drop blanks at the end of a default but never its first character.
  while (text.size() > 1 && text.back() == L' ') text.remove_suffix(1);
  return text;
}

// bufferSize counts the terminating null as the profile functions do: size 4 turns "abcd" into
// "abc". Zero means no limit.
std::wstring CutToBuffer(std::wstring_view text, std::size_t bufferSize) {
  if (bufferSize == 0 || text.size() < bufferSize) return std::wstring(text);
  return std::wstring(text.substr(0, bufferSize - 1));
}

int DigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'z') return c - L'a' + 10;
  if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
  // Larger than every base in use, so the digit loop stops here.
  return 99;
}

}  // namespace

bool IsBlank(wchar_t c) {
  // Space, the C white-space controls, and the old end-of-file mark Ctrl+Z.
  return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A;
}

std::wstring_view TrimBlanks(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool NamesEqual(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Refuses what would not read back as the same entry: a line break would start a new line, a '='
// in the key would move the split, and a leading '[' could turn the line into a section. Names are
// trimmed first, so line breaks around them are harmless, but any line break in the value is
// refused.
bool IsWritableEntry(std::wstring_view app, std::wstring_view key, std::wstring_view value) {
  const auto hasLineBreak = [](std::wstring_view text) {
    return text.find_first_of(L"\r\n") != std::wstring_view::npos;
  };
  app = TrimBlanks(app);
  key = TrimBlanks(key);
  if (app.empty() || key.empty()) return false;
  if (hasLineBreak(app) || hasLineBreak(key) || hasLineBreak(value)) return false;
  if (key.find(L'=') != std::wstring_view::npos || key.front() == L'[') return false;
  return true;
}

IniDocument::IniDocument(std::wstring_view text, std::wstring_view newLineEnd)
    : m_lineEnd(newLineEnd) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t stop = text.find_first_of(L"\r\n", start);
    if (stop == std::wstring_view::npos) {
      m_lines.push_back({std::wstring(text.substr(start)), {}});
      break;
    }
    std::size_t next = stop + 1;
    // "\r\n" is one line end, while a lone "\r" or "\n" is one by itself. A final line end does
    // not produce an extra empty line.
    if (text[stop] == L'\r' && next < text.size() && text[next] == L'\n') ++next;
    m_lines.push_back({std::wstring(text.substr(start, stop - start)),
                       std::wstring(text.substr(stop, next - stop))});
    start = next;
  }
  // The first line's ending overrides newLineEnd for added lines; the argument counts only when
  // the text is empty or its one line has no ending.
  if (!m_lines.empty() && !m_lines.front().ending.empty()) m_lineEnd = m_lines.front().ending;
}

std::optional<IniDocument::SectionRange> IniDocument::FindSection(std::wstring_view app) const {
  app = TrimBlanks(app);
  if (app.empty()) return std::nullopt;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const LineInfo header = Classify(m_lines[i].content);
    if (header.kind != LineKind::kSection || !NamesEqual(header.name, app)) continue;
    std::size_t end = i + 1;
    while (end < m_lines.size() && Classify(m_lines[end].content).kind != LineKind::kSection) {
      ++end;
    }
    // The end is one past the section's last line: the next header, or the line count.
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<std::wstring> IniDocument::FindValue(std::wstring_view app,
                                                   std::wstring_view key) const {
  key = TrimBlanks(key);
  if (key.empty()) return std::nullopt;
  const auto section = FindSection(app);
  if (!section) return std::nullopt;
  for (std::size_t i = section->header + 1; i < section->end; ++i) {
    const LineInfo info = Classify(m_lines[i].content);
    if (info.kind != LineKind::kKey || !NamesEqual(info.name, key)) continue;
    // A key without '=' counts as missing and ends the search, so the caller gets its default.
    // "key=" is different: it is found, with an empty value.
    if (!info.hasEquals) return std::nullopt;
    return std::wstring(info.value);
  }
  return std::nullopt;
}

bool IniDocument::SetValue(std::wstring_view app, std::wstring_view key, std::wstring_view value) {
  if (!IsWritableEntry(app, key, value)) return false;
  app = TrimBlanks(app);
  key = TrimBlanks(key);
  std::wstring newLine(key);
  newLine += L'=';
  newLine += value;

  const auto section = FindSection(app);
  if (!section) {
    // Without an ending on the last line, the new header would be joined to it.
    if (!m_lines.empty() && m_lines.back().ending.empty()) m_lines.back().ending = m_lineEnd;
    m_lines.push_back({L"[" + std::wstring(app) + L"]", m_lineEnd});
    m_lines.push_back({std::move(newLine), m_lineEnd});
    return true;
  }

  // Remembers the last non-blank line, so a new key goes before the blank lines that separate the
  // next section. With the header at 0, a key at 1 and a blank at 2, it is inserted at 2.
  std::size_t lastFilled = section->header;
  for (std::size_t i = section->header + 1; i < section->end; ++i) {
    const LineInfo info = Classify(m_lines[i].content);
    if (info.kind == LineKind::kBlank) continue;
    lastFilled = i;
    if (!NamesEqual(info.name, key)) continue;
    std::wstring& content = m_lines[i].content;
    if (info.hasEquals) {
      // Keeps everything up to the '=', spacing included: "a = 1" set to 5 becomes "a =5".
      content.resize(info.equals + 1);
    } else {
      while (!content.empty() && IsBlank(content.back())) content.pop_back();
      content += L'=';
    }
    content += value;
    return true;
  }
  // The new line ends like the line it follows, so it cannot join a following blank line
  // into one line end ("\r" then "\n").
  std::wstring& before = m_lines[lastFilled].ending;
  if (before.empty()) before = m_lineEnd;
  // The Line copies the ending before insert moves any elements; after the call, the reference
  // into m_lines may no longer be used.
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1),
                 Line{std::move(newLine), before});
  return true;
}

// Keys above the first header are left out, since no lookup can reach them. Repeated keys are
// listed each time, and keys without '=' are included.
std::vector<std::pair<std::wstring, std::wstring>> IniDocument::Entries() const {
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  std::optional<std::wstring> section;
  for (const Line& line : m_lines) {
    const LineInfo info = Classify(line.content);
    if (info.kind == LineKind::kSection) {
      section = std::wstring(info.name);
    } else if (info.kind == LineKind::kKey && section) {
      entries.emplace_back(*section, std::wstring(info.name));
    }
  }
  return entries;
}

std::wstring IniDocument::Text() const {
  std::wstring text;
  for (const Line& line : m_lines) {
    text += line.content;
    text += line.ending;
  }
  return text;
}

// Removes one matching pair only; a single quote mark or two different ones stay.
std::wstring_view StripQuotes(std::wstring_view value) {
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::wstring ReadString(const IniDocument& doc, std::wstring_view app, std::wstring_view key,
                        std::wstring_view defaultValue, std::size_t bufferSize) {
  const auto value = doc.FindValue(app, key);
  // The default gets the same quote removal and cut as a stored value. Quotes go first, so they
  // take no room in the buffer.
  if (!value) return CutToBuffer(StripQuotes(TrimTrailingSpaces(defaultValue)), bufferSize);
  return CutToBuffer(StripQuotes(*value), bufferSize);
}

int ReadInt(const IniDocument& doc, std::wstring_view app, std::wstring_view key,
            int defaultValue) {
  const auto value = doc.FindValue(app, key);
  if (!value) return defaultValue;
  const std::wstring_view text = StripQuotes(*value);
  if (text.empty()) return defaultValue;
  // Text that is not a number gives 0 here, not the default; the default is for missing or empty
  // values.
  return ParseLeadingInt(text);
}

int ParseLeadingInt(std::wstring_view value) {
  std::size_t i = 0;
  while (i < value.size() && value[i] <= L' ') ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == L'+' || value[i] == L'-')) {
    negative = value[i] == L'-';
    ++i;
  }
  int base = 10;
  if (i + 1 < value.size() && value[i] == L'0') {
    const wchar_t prefix = value[i + 1];
    if (prefix == L'x') base = 16;
    if (prefix == L'o') base = 8;
    if (prefix == L'b') base = 2;
    // Only lower-case prefixes count: "0x1F" gives 1 * 16 + 15 = 31, but "0X1F" stops at the X and
    // gives 0.
    if (base != 10) i += 2;
  }
  std::uint32_t result = 0;
  for (; i < value.size(); ++i) {
    const int digit = DigitValue(value[i]);
    if (digit >= base) break;
    // Unsigned arithmetic wraps modulo 2^32 instead of overflowing, so "4294967295" comes out as
    // -1.
    result = result * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  if (negative) result = 0u - result;
  return static_cast<int>(result);
}

}  // namespace profile
