/*
 * Turns profile bytes into wide text and back, keeping track of the encoding. DecodeText tries the
 * byte-order marks first, then strict UTF-8, then the caller's legacy codec, and ends with
 * Windows-1252, which accepts every byte, so it always yields some text. EncodeText takes the
 * encoding wanted and returns the one really written, which can differ, so callers have to go by
 * the returned value. It tests legacy output with the same mark and UTF-8 checks that decoding
 * relies on, so the two functions must be changed together.
 */
#include "config/profile_encoding.h"

#include <cstdint>

#include "platform/utf8.h"

namespace profile {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 when it is invalid.
std::size_t DecodeUtf8At(std::string_view bytes, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<std::uint8_t>(bytes[i]);
  std::size_t extra = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  // The high bits of the lead byte give the number of bytes that follow, and its low bits start
  // the value. For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input is invalid; this also keeps the loop below inside
  // the view.
  if (i + extra >= bytes.size()) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<std::uint8_t>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, values past U+10FFFF and encoded surrogates. C0 80, for example,
  // decodes to 0 with one extra byte, below the minimum of 0x80.
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return extra + 1;
}

// Walks wide text as code points; unpaired surrogates come out as U+FFFD.
template <typename Sink>
void ForEachCodePoint(std::wstring_view text, Sink sink) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto cp = static_cast<char32_t>(text[i]);
    // Pairs are joined only where wchar_t is a UTF-16 unit: D83D DE00 becomes 0x10000 + 0xF400 +
    // 0x200 = 0x1F600. With a wider wchar_t each half counts as unpaired.
    if constexpr (sizeof(wchar_t) == 2) {
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
        const auto low = static_cast<char32_t>(text[i + 1]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          sink(0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
          ++i;
          continue;
        }
      }
    }
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    sink(cp);
  }
}

std::wstring DecodeUtf8(std::string_view bytes) { return platform::FromUtf8(bytes); }

// Appends, so a mark already placed in bytes stays in front.
void EncodeUtf8(std::wstring_view text, std::string& bytes) { bytes += platform::ToUtf8(text); }

// Expects the bytes after the mark. An odd last byte is dropped, because the loop takes only whole
// pairs.
std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::wstring units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<std::uint8_t>(bytes[i]);
    const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
    const auto unit =
        static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    units += static_cast<wchar_t>(unit);
  }
  if constexpr (sizeof(wchar_t) == 2) {
    return units;  // wide text is UTF-16 already; unpaired surrogates stay as they are
  } else {
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
      const auto cp = static_cast<char32_t>(units[i]);
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size()) {
        const auto low = static_cast<char32_t>(units[i + 1]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          text += static_cast<wchar_t>(0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
          ++i;
          continue;
        }
      }
      // An unpaired surrogate is replaced here, so writing the text back does not restore the
      // original unit.
      text += static_cast<wchar_t>((cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
    }
    return text;
  }
}

void EncodeUtf16(std::wstring_view text, bool bigEndian, std::string& bytes) {
  const auto put = [&bytes, bigEndian](char32_t unit) {
    const auto high = static_cast<char>((unit >> 8) & 0xFF);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  ForEachCodePoint(text, [&put](char32_t cp) {
    if (cp >= 0x10000) {
      // Splits the 20 bits left after the subtraction: 0x1F600 leaves 0xF600, whose upper ten bits
      // give D83D and lower ten DE00.
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  });
}

// Bytes that a reader would take for a byte-order mark.
bool StartsWithMark(std::string_view bytes) {
  // substr shortens the count to what is there, so input shorter than a mark simply compares
  // unequal.
  return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
         bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
}

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<std::uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

// Windows-1252 0x80..0x9F; zero marks the five unassigned bytes.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

bool Windows1252Codec::Decode(std::string_view bytes, std::wstring& text) const {
  text.clear();
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    // An unassigned byte keeps its own number: 0x80 becomes U+20AC, but 0x81 becomes U+0081.
    // Encode reverses both cases.
    const char16_t mapped = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : 0;
    text += static_cast<wchar_t>(mapped != 0 ? mapped : b);
  }
  return true;
}

// Stops at the first character that has no byte and returns false, with bytes holding the part
// already converted.
bool Windows1252Codec::Encode(std::wstring_view text, std::string& bytes) const {
  bytes.clear();
  bytes.reserve(text.size());
  for (const wchar_t c : text) {
    const auto cp = static_cast<char32_t>(c);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      bytes += static_cast<char>(cp);
      continue;
    }
    int found = -1;
    for (int i = 0; i < 32; ++i) {
      const char16_t mapped = kCp1252High[i];
      // U+0081 matches the zero entry at index 1 and goes out as 0x81. U+0080 matches nothing,
      // since index 0 belongs to U+20AC, and is refused.
      if ((mapped != 0 && mapped == cp) || (mapped == 0 && cp == static_cast<char32_t>(0x80 + i))) {
        found = i;
        break;
      }
    }
    if (found < 0) return false;
    bytes += static_cast<char>(0x80 + found);
  }
  return true;
}

// Empty input is valid, so DecodeText reports an empty file as plain UTF-8.
bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8At(bytes, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

DecodedText DecodeText(std::string_view bytes, const LegacyCodec& legacy) {
  DecodedText decoded;
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
    decoded.encoding = TextEncoding::kUtf16LeBom;
    decoded.text = DecodeUtf16(bytes.substr(2), false);
  } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
    decoded.encoding = TextEncoding::kUtf16BeBom;
    decoded.text = DecodeUtf16(bytes.substr(2), true);
  } else if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    decoded.encoding = TextEncoding::kUtf8Bom;
    decoded.text = DecodeUtf8(bytes.substr(kUtf8Bom.size()));
  } else if (IsValidUtf8(bytes)) {
    // Pure ASCII ends up here too, before the legacy codec is asked, so non-ASCII characters added
    // to it later are written as UTF-8.
    decoded.encoding = TextEncoding::kUtf8;
    decoded.text = DecodeUtf8(bytes);
  } else if (legacy.Decode(bytes, decoded.text)) {
    decoded.encoding = TextEncoding::kLegacy;
  } else {
    decoded.encoding = TextEncoding::kWindows1252;
    // Decode clears the text first, so nothing remains of what the refusing legacy codec may have
    // put there.
    Windows1252Codec().Decode(bytes, decoded.text);
  }
  return decoded;
}

TextEncoding EncodeText(std::wstring_view text, TextEncoding encoding, const LegacyCodec& legacy,
                        std::string& bytes) {
  bytes.clear();
  switch (encoding) {
    case TextEncoding::kUtf16LeBom:
    case TextEncoding::kUtf16BeBom: {
      const bool bigEndian = encoding == TextEncoding::kUtf16BeBom;
      bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
      EncodeUtf16(text, bigEndian, bytes);
      return encoding;
    }
    case TextEncoding::kLegacy:
    case TextEncoding::kWindows1252: {
      const Windows1252Codec windows1252;
      const LegacyCodec& codec =
          encoding == TextEncoding::kLegacy ? legacy : static_cast<const LegacyCodec&>(windows1252);
      // Kept apart from bytes so that a rejected attempt leaves nothing in the output. For
      // example, U+00C3 U+00A9 in Windows-1252 gives C3 A9, which would be read back as the single
      // character U+00E9, so that text goes out with a UTF-8 mark.
      std::string encoded;
      // Bytes that would be read back as UTF-8 or UTF-16 (valid UTF-8, a leading mark) would
      // change every non-ASCII character; such text and text the encoding cannot hold go
      // out as UTF-8 instead.
      if (codec.Encode(text, encoded) && !StartsWithMark(encoded) &&
          (IsAscii(encoded) || !IsValidUtf8(encoded))) {
        bytes = std::move(encoded);
        return encoding;
      }
      bytes = kUtf8Bom;
      EncodeUtf8(text, bytes);
      return TextEncoding::kUtf8Bom;
    }
    case TextEncoding::kUtf8:
      // A leading U+FEFF would be taken for a byte-order mark when read back: keep it by
      // writing a real mark in front.
      if (!text.empty() && text.front() == 0xFEFF) {
        bytes = kUtf8Bom;
        EncodeUtf8(text, bytes);
        return TextEncoding::kUtf8Bom;
      }
      EncodeUtf8(text, bytes);
      return encoding;
    case TextEncoding::kUtf8Bom:
      bytes = kUtf8Bom;
      EncodeUtf8(text, bytes);
      return encoding;
  }
  // Reached only by a value outside the enumerators; bytes is then empty.
  return encoding;
}

}  // namespace profile
