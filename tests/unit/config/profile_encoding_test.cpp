/*
 * Checks how the bytes of a settings file become text and go back to bytes. DecodeText chooses an
 * encoding from the bytes and returns it with the text. EncodeText is asked for an encoding and
 * returns the one it used, which is UTF-8 with a mark when the text would not read back the same.
 * The legacy encoding is passed in as a codec, so the tests supply a tiny one of their own.
 */
#include "config/profile_encoding.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using profile::DecodeText;
using profile::EncodeText;
using profile::TextEncoding;
using profile::Windows1252Codec;

// A legacy encoding that knows only ASCII and the byte 0xA4 as '¤', so the tests can tell
// the legacy path from the Windows-1252 fallback.
class TinyCodec final : public profile::LegacyCodec {
 public:
  // Returning false at the first unknown byte is what lets DecodeText go on to Windows-1252.
  bool Decode(std::string_view bytes, std::wstring& text) const override {
    text.clear();
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b == 0xA4) {
        text += L'¤';
      } else if (b < 0x80) {
        text += static_cast<wchar_t>(b);
      } else {
        return false;
      }
    }
    return true;
  }
  bool Encode(std::wstring_view text, std::string& bytes) const override {
    bytes.clear();
    for (const wchar_t c : text) {
      if (c == L'¤') {
        bytes += '\xA4';
      } else if (c < 0x80) {
        bytes += static_cast<char>(c);
      } else {
        return false;
      }
    }
    return true;
  }
};

TEST(ProfileEncoding, DetectsTheEncodingOfTheBytes) {
  const TinyCodec legacy;
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    std::wstring text;
  };
  // The explicit lengths keep the zero bytes of the UTF-16 cases, at which a plain literal would
  // end. The bytes 3D D8 00 DE are the surrogate pair D83D DE00, which has to come out as the
  // single character U+1F600.
  const Case cases[] = {
      {"[s]\r\nk=v\r\n", TextEncoding::kUtf8, L"[s]\r\nk=v\r\n"},
      {"k=\xE4\xB8\xAD", TextEncoding::kUtf8, L"k=中"},
      {"\xEF\xBB\xBFk=\xE4\xB8\xAD", TextEncoding::kUtf8Bom, L"k=中"},
      {std::string("\xFF\xFEk\0=\0\x2D\x4E", 8), TextEncoding::kUtf16LeBom, L"k=中"},
      {std::string("\xFE\xFF\0k\0=\x4E\x2D", 8), TextEncoding::kUtf16BeBom, L"k=中"},
      {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), TextEncoding::kUtf16LeBom, L"\U0001F600"},
      {"k=\xA4", TextEncoding::kLegacy, L"k=¤"},
      {"k=caf\xE9\x81", TextEncoding::kWindows1252, L"k=caf\u00E9\u0081"},
      {"k=\x80\x9F", TextEncoding::kWindows1252, L"k=\u20AC\u0178"},
      {"", TextEncoding::kUtf8, L""},
  };
  // A mark decides first, then valid UTF-8, then the legacy codec, then Windows-1252. A lone 0xA4
  // is not valid UTF-8 but the tiny codec knows it; it fails on 0xE9, so that case ends as
  // Windows-1252.
  for (const Case& c : cases) {
    const auto decoded = DecodeText(c.bytes, legacy);
    EXPECT_EQ(decoded.encoding, c.encoding) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.text, c.text) << testing::PrintToString(c.bytes);
  }
}

TEST(ProfileEncoding, WritesBackInTheEncodingItRead) {
  const TinyCodec legacy;
  // The last file holds 0x81, 0x8D, 0x8F, 0x90 and 0x9D, for which Windows-1252 defines no
  // printable character; they must still come back unchanged.
  const std::string files[] = {
      "[s]\r\nk=\xE4\xB8\xAD\r\n",
      "\xEF\xBB\xBF[s]\r\nk=\xE4\xB8\xAD\r\n",
      std::string("\xFF\xFE[\0s\0]\0\n\0k\0=\0\x2D\x4E\x3D\xD8\x00\xDE", 22),
      std::string("\xFE\xFF\0[\0s\0]\0\n\0k\0=\x4E\x2D", 18),
      "[s]\nk=\xA4\n",
      "[s]\nk=caf\xE9\x81\x8D\x8F\x90\x9D\xFF\n",
  };
  for (const std::string& bytes : files) {
    const auto decoded = DecodeText(bytes, legacy);
    std::string encoded;
    EXPECT_EQ(EncodeText(decoded.text, decoded.encoding, legacy, encoded), decoded.encoding);
    EXPECT_EQ(encoded, bytes);
  }
}

TEST(ProfileEncoding, LegacyTextThatWouldNotReadBackTheSameGoesOutAsUtf8) {
  const TinyCodec legacy;
  struct Case {
    std::wstring text;
    TextEncoding encoding;
  };
  // A character the encoding lacks; bytes that are valid UTF-8; bytes that start like a mark.
  const Case cases[] = {
      {L"k=¤中", TextEncoding::kLegacy},
      {L"k=\u00C3\u00A9", TextEncoding::kWindows1252},
      {L"\u00FF\u00FE[s]", TextEncoding::kWindows1252},
      {L"\uFEFF[s]", TextEncoding::kUtf8},
  };
  // U+00C3 U+00A9 would be written as C3 A9, which reads back as one UTF-8 'é'. U+00FF U+00FE
  // would become FF FE, the UTF-16 mark. A leading U+FEFF in plain UTF-8 would become EF BB BF and
  // be dropped as a mark.
  for (const Case& c : cases) {
    std::string encoded;
    EXPECT_EQ(EncodeText(c.text, c.encoding, legacy, encoded), TextEncoding::kUtf8Bom);
    const auto decoded = DecodeText(encoded, legacy);
    EXPECT_EQ(decoded.text, c.text);
  }
}

TEST(ProfileEncoding, Windows1252KeepsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const Windows1252Codec codec;
  std::wstring text;
  ASSERT_TRUE(codec.Decode(all, text));
  // 0x80 maps to a code point other than its own value, while 0xE9 keeps its value.
  EXPECT_EQ(text[0x80], L'\u20AC');
  EXPECT_EQ(text[0xE9], L'\u00E9');
  std::string back;
  ASSERT_TRUE(codec.Encode(text, back));
  EXPECT_EQ(back, all);
  EXPECT_FALSE(codec.Encode(L"中", back));
}

TEST(ProfileEncoding, StrictUtf8) {
  EXPECT_TRUE(profile::IsValidUtf8("plain \xE4\xB8\xAD \xF0\x9F\x98\x80"));
  // In order: an overlong '/', a surrogate, a value above U+10FFFF, a sequence cut short, a
  // continuation byte alone and a byte that UTF-8 does not use.
  for (const char* bad :
       {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80", "\xFF"}) {
    EXPECT_FALSE(profile::IsValidUtf8(bad)) << testing::PrintToString(std::string(bad));
  }
}

}  // namespace
