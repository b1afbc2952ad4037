// Bytes of a settings file <-> wide text. A file is read as UTF-16 when it starts with a
// UTF-16 byte-order mark, as UTF-8 when it starts with the UTF-8 mark or is valid UTF-8, and
// otherwise in the system's legacy encoding; it is written back the way it was read.
#pragma once

#include <string>
#include <string_view>

namespace profile {

enum class TextEncoding {
  kUtf8,         // no byte-order mark
  kUtf8Bom,      // EF BB BF
  kUtf16LeBom,   // FF FE
  kUtf16BeBom,   // FE FF
  kLegacy,       // the system's legacy (ANSI) encoding
  kWindows1252,  // bytes the legacy encoding rejects: read byte for byte, so they survive a write
};

// A single-byte or multibyte legacy encoding. Both directions are exact or fail: Decode
// fails on a byte sequence the encoding does not define, Encode on a character it lacks.
class LegacyCodec {
 public:
  virtual ~LegacyCodec() = default;
  virtual bool Decode(std::string_view bytes, std::wstring& text) const = 0;
  virtual bool Encode(std::wstring_view text, std::string& bytes) const = 0;
};

// Windows-1252, with its five unassigned bytes kept as the C1 controls of the same number,
// so that every byte sequence decodes and encodes back unchanged.
class Windows1252Codec final : public LegacyCodec {
 public:
  bool Decode(std::string_view bytes, std::wstring& text) const override;
  bool Encode(std::wstring_view text, std::string& bytes) const override;
};

// The legacy encoding of the running system: the locale's multibyte encoding on Linux,
// the ANSI code page on Windows.
const LegacyCodec& SystemLegacyCodec();

struct DecodedText {
  std::wstring text;
  TextEncoding encoding = TextEncoding::kUtf8;
};

DecodedText DecodeText(std::string_view bytes, const LegacyCodec& legacy);

// Encodes text in the given encoding; returns the encoding actually used. A legacy encoding
// that cannot hold the text, or whose bytes would be taken for UTF-8 when read back, gives
// way to UTF-8 with a byte-order mark so that no character changes.
TextEncoding EncodeText(std::wstring_view text, TextEncoding encoding, const LegacyCodec& legacy,
                        std::string& bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

}  // namespace profile
