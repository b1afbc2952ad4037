// Windows: the legacy encoding of settings files is the ANSI code page (CP_ACP), converted
// strictly: undefined bytes and missing characters fail rather than being replaced.
#include "acp_text.h"
#include "config/profile_encoding.h"

namespace profile {
namespace {

class AnsiCodePageCodec final : public LegacyCodec {
 public:
  bool Decode(std::string_view bytes, std::wstring& text) const override {
    return acp_text::Decode(bytes, true, text);
  }
  bool Encode(std::wstring_view text, std::string& bytes) const override {
    return acp_text::Encode(text, true, bytes, nullptr);
  }
};

}  // namespace

const LegacyCodec& SystemLegacyCodec() {
  static const AnsiCodePageCodec codec;
  return codec;
}

}  // namespace profile
