// tstring: the program's wide string, a std::wstring with formatting, ASCII case change,
// substrings and conversion from and to the ANSI code page.
#pragma once

#include <cstdarg>
#include <string>

class tstring : public std::wstring {
 public:
  // Formatting works in a buffer of this many characters, the last one for the terminator.
  static constexpr std::size_t kFormatBufferSize = 500;

  using std::wstring::wstring;
  tstring() = default;
  tstring(const std::wstring& text) : std::wstring(text) {}
  tstring(std::wstring&& text) noexcept : std::wstring(std::move(text)) {}
  // Narrow text in the ANSI code page.
  tstring(const char* text);
  tstring(const tstring&) = default;
  tstring(tstring&&) noexcept = default;
  tstring& operator=(const tstring&) = default;
  tstring& operator=(tstring&&) noexcept = default;
  virtual ~tstring();

  // Converts narrow text from the ANSI code page; empty input or an empty conversion leaves
  // the string unchanged, otherwise the text replaces it, cut like Format's result.
  void AssignMultiByte(const char* text);

  // Change only the ASCII letters, code unit by code unit; return the string itself.
  tstring& ToUpper();
  tstring& ToLower();

  // printf-style: "%s" takes a wide string and "%c" a wide character on every platform,
  // "%d" an int. The result replaces the contents and is cut to 499 characters.
  void Format(const wchar_t* format, ...);
  void FormatV(const wchar_t* format, va_list args);

  // The first n characters (all of them when n is at least the length; none when n < 0).
  tstring Left(int n) const;
  // From position pos to the end; empty when pos is at or past the end.
  tstring Mid(int pos) const;
};

// A new zero-terminated copy of text in the ANSI code page, released with delete[]; null for
// null or empty text or an empty conversion. When a character has no equivalent, a message
// says so and the text with substitutes is still returned.
char* ToMultiByte(const wchar_t* text);
