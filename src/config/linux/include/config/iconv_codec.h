// Linux: a legacy codec for any character set iconv knows, by name ("GBK", "CP1252"...).
#pragma once

#include <string>

#include "config/profile_encoding.h"

namespace profile {

class IconvCodec final : public LegacyCodec {
 public:
  explicit IconvCodec(std::string charset);
  bool Decode(std::string_view bytes, std::wstring& text) const override;
  bool Encode(std::wstring_view text, std::string& bytes) const override;

 private:
  std::string m_charset;
};

}  // namespace profile
