// The initialization-file format as the Windows profile functions read and write it, over
// wide text: section lines [name], key lines name=value, names matched without regard to
// ASCII case and trimmed of blanks, values trimmed, the first matching section and key win,
// no comments of any kind. Lines are kept verbatim, so a write changes only the line it must.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// The characters the format strips around names and values.
bool IsBlank(wchar_t c);
std::wstring_view TrimBlanks(std::wstring_view text);

// Section and key names compare equal regardless of the case of ASCII letters.
bool NamesEqual(std::wstring_view a, std::wstring_view b);

// True when app, key and value can be written without changing any other entry: names not
// blank, no line break anywhere, and a key that cannot be read back as a section line or as
// a different key ('=' inside, '[' in front).
bool IsWritableEntry(std::wstring_view app, std::wstring_view key, std::wstring_view value);

class IniDocument {
 public:
  // newLineEnd is used when the text has no line end of its own to copy.
  explicit IniDocument(std::wstring_view text = {}, std::wstring_view newLineEnd = L"\r\n");

  // The trimmed value of the first matching key in the first matching section, quotes kept;
  // nullopt when the section or key is missing, when the key line has no '=', or when a
  // name is blank.
  std::optional<std::wstring> FindValue(std::wstring_view app, std::wstring_view key) const;

  // Replaces the value of the first matching key in place (the key keeps its spelling), or
  // adds key=value after the section's last non-blank line, or adds the section at the end.
  // False, and nothing changed, when !IsWritableEntry(app, key, value).
  bool SetValue(std::wstring_view app, std::wstring_view key, std::wstring_view value);

  // Every (section, key) pair in file order, names trimmed; duplicates included.
  std::vector<std::pair<std::wstring, std::wstring>> Entries() const;

  std::wstring Text() const;

 private:
  struct Line {
    std::wstring content;  // without its line end
    std::wstring ending;   // L"\r\n", L"\n", L"\r", or empty for an unterminated last line
  };
  struct SectionRange {
    std::size_t header;  // index of the [name] line
    std::size_t end;     // one past its last line
  };

  std::optional<SectionRange> FindSection(std::wstring_view app) const;

  std::vector<Line> m_lines;
  std::wstring m_lineEnd;
};

// The profile functions' reading rules on top of FindValue. bufferSize counts the
// terminating zero of a caller's buffer: the result is cut to bufferSize - 1 characters;
// 0 means no limit.
std::wstring ReadString(const IniDocument& doc, std::wstring_view app, std::wstring_view key,
                        std::wstring_view defaultValue, std::size_t bufferSize);
int ReadInt(const IniDocument& doc, std::wstring_view app, std::wstring_view key, int defaultValue);

// One pair of matching quotes (" or ') around the whole text removed.
std::wstring_view StripQuotes(std::wstring_view value);

// The integer at the front of a value: blanks, one sign, then decimal digits, or digits after
// a lower-case 0x, 0o or 0b prefix; 32-bit wrap-around on overflow; 0 when no digit.
int ParseLeadingInt(std::wstring_view value);

}  // namespace profile
