/*
 * Checks the conversions between UTF-8 and wide strings: valid text survives a round trip, and
 * malformed bytes come out as U+FFFD rather than being dropped.
 */
#include "platform/utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Utf8, RoundTripsChineseAndAstralText) {
  const std::wstring text = L"待机视频/a b.mp4 \U0001F600";
  EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(text)), text);
  EXPECT_EQ(platform::ToUtf8(L"感"), "\xE6\x84\x9F");
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  // Each rejected byte yields its own U+FFFD, so a two-byte fragment gives two. The first literal
  // is split because b is a hex digit and would otherwise join the \xFF escape.
  struct Case {
    std::string bytes;
    std::wstring expected;
  } cases[] = {
      {"a\xFF" "b", L"a\uFFFDb"},
      {"\xE6\x84", L"\uFFFD\uFFFD"},             // truncated sequence
      {"\xC0\xAF", L"\uFFFD\uFFFD"},             // overlong '/'
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FromUtf8(c.bytes), c.expected) << c.bytes;
}

}  // namespace
