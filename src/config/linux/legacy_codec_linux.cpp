// Linux: the legacy encoding of settings files is the locale's multibyte encoding, through
// iconv; any other iconv character set can be named for files from elsewhere.
#include <utility>

#include "config/iconv_codec.h"
#include "config/profile_encoding.h"
#include "iconv_text.h"

namespace profile {
namespace {

// Follows the locale as it is at each call, since the program may set it after start-up.
class LocaleCodec final : public LegacyCodec {
 public:
  bool Decode(std::string_view bytes, std::wstring& text) const override {
    return iconv_text::Decode(iconv_text::LocaleCharset(), bytes, true, text);
  }
  bool Encode(std::wstring_view text, std::string& bytes) const override {
    return iconv_text::Encode(iconv_text::LocaleCharset(), text, true, bytes, nullptr);
  }
};

}  // namespace

IconvCodec::IconvCodec(std::string charset) : m_charset(std::move(charset)) {}

bool IconvCodec::Decode(std::string_view bytes, std::wstring& text) const {
  return iconv_text::Decode(m_charset, bytes, true, text);
}

bool IconvCodec::Encode(std::wstring_view text, std::string& bytes) const {
  return iconv_text::Encode(m_charset, text, true, bytes, nullptr);
}

const LegacyCodec& SystemLegacyCodec() {
  static const LocaleCodec codec;
  return codec;
}

}  // namespace profile
