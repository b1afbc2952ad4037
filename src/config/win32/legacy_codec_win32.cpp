// Windows: the legacy encoding of settings files is the ANSI code page (CP_ACP), converted
// strictly: undefined bytes and missing characters fail rather than being replaced.
#include <climits>

#include <windows.h>

#include "config/profile_encoding.h"

namespace profile {
namespace {

class AnsiCodePageCodec final : public LegacyCodec {
 public:
  bool Decode(std::string_view bytes, std::wstring& text) const override {
    text.clear();
    if (bytes.empty()) return true;
    if (bytes.size() > INT_MAX) return false;
    const int size = static_cast<int>(bytes.size());
    const int needed =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (needed <= 0) return false;
    text.resize(static_cast<std::size_t>(needed));
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(),
                               needed) == needed;
  }

  bool Encode(std::wstring_view text, std::string& bytes) const override {
    bytes.clear();
    if (text.empty()) return true;
    if (text.size() > INT_MAX) return false;
    const int size = static_cast<int>(text.size());
    // A UTF-8 ANSI code page rejects the default-used report; it fails on bad text instead.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : 0;
    const int needed =
        WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return false;
    bytes.resize(static_cast<std::size_t>(needed));
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), needed,
                                            nullptr, utf8 ? nullptr : &usedDefault);
    return written == needed && !usedDefault;
  }
};

}  // namespace

const LegacyCodec& SystemLegacyCodec() {
  static const AnsiCodePageCodec codec;
  return codec;
}

}  // namespace profile
