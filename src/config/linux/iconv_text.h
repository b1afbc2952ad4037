// Linux: conversions between wide text and a named character set through iconv.
#pragma once

#include <string>
#include <string_view>

namespace iconv_text {

// The multibyte encoding of the current locale (LC_CTYPE), as iconv names it.
std::string LocaleCharset();

// strict: false on the first byte sequence the charset does not define; otherwise each such
// byte becomes U+FFFD. False as well when iconv does not know the charset.
bool Decode(const std::string& charset, std::string_view bytes, bool strict, std::wstring& text);

// strict: false on the first character the charset lacks; otherwise it becomes '?' and
// *lossy is set. False as well when iconv does not know the charset.
bool Encode(const std::string& charset, std::wstring_view text, bool strict, std::string& bytes,
            bool* lossy);

}  // namespace iconv_text
