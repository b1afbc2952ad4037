// Linux: the "ANSI code page" is the locale's multibyte encoding (LC_CTYPE), through iconv.
#include "config/ansi_codepage.h"
#include "iconv_text.h"

namespace codepage {

std::wstring AnsiToWide(std::string_view text) {
  std::wstring wide;
  if (!iconv_text::Decode(iconv_text::LocaleCharset(), text, false, wide)) wide.clear();
  return wide;
}

std::string WideToAnsi(std::wstring_view text, bool* lossy) {
  std::string narrow;
  if (!iconv_text::Encode(iconv_text::LocaleCharset(), text, false, narrow, lossy)) {
    narrow.clear();
  }
  return narrow;
}

}  // namespace codepage
