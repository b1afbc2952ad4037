/*
 * Tests tstring, a wide string with printf-like formatting, case changes for ASCII letters,
 * substring cuts and conversion from narrow text, and the free function ToMultiByte for the way
 * back. Formatting and conversion from narrow text both cut their result to 499 characters.
 * ToMultiByte returns null when there is nothing to convert, and otherwise an array that the
 * caller must free. It reports characters it could not convert in a message box, which the tests
 * record.
 */
#include "config/tstring.h"

#include <clocale>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "config_test_support.h"

namespace {

using config_test::MessageRecorder;

TEST(TstringFormat, WideStringsAndIntsOnEveryPlatform) {
  tstring text = L"old contents";
  text.Format(L"%s=%d", L"WaitTime", -42);
  EXPECT_EQ(text, L"WaitTime=-42");
  // %s takes a wide string here, the same as %ls. Standard wide formatting reads %s as a narrow
  // string, so the meaning must not be left to each platform's library.
  text.Format(L"[%5s|%-4d|%c|%%|%ls]", L"ab", 7, L'中', L"设置");
  EXPECT_EQ(text, L"[   ab|7   |中|%|设置]");
  text.Format(L"%s", L"");
  EXPECT_EQ(text, L"");
}

TEST(TstringFormat, ResultIsCutTo499Characters) {
  struct Case {
    std::size_t length;
    std::size_t expected;
  };
  for (const Case& c : {Case{498, 498}, Case{499, 499}, Case{500, 499}, Case{5000, 499}}) {
    const std::wstring source(c.length, L'x');
    tstring text;
    text.Format(L"%s", source.c_str());
    EXPECT_EQ(text.size(), c.expected) << c.length;
    text.Format(L"<%s>", source.c_str());
    // The brackets count towards the limit: 498 characters and two brackets make 500, so the
    // closing one is cut off.
    EXPECT_EQ(text, (L"<" + source + L">").substr(0, 499)) << c.length;
  }
}

TEST(TstringCase, OnlyAsciiLettersChange) {
  tstring text = L"ini";
  // The change happens in place and the result is a reference to the same object.
  EXPECT_EQ(&text.ToUpper(), &text);
  EXPECT_EQ(text, L"INI");
  tstring mixed = L"配置Ab-é.ini文件Ω";
  EXPECT_EQ(mixed.ToUpper(), L"配置AB-é.INI文件Ω");
  EXPECT_EQ(mixed.ToLower(), L"配置ab-é.ini文件Ω");
  EXPECT_EQ(&mixed.ToLower(), &mixed);
}

TEST(TstringSubstrings, LeftAndMid) {
  const tstring text = L"Bin配置.ini";
  const int length = static_cast<int>(text.size());
  struct Case {
    int n;
    std::wstring left;
    std::wstring mid;
  };
  const Case cases[] = {
      {0, L"", L"Bin配置.ini"},          {3, L"Bin", L"配置.ini"},  {length, L"Bin配置.ini", L""},
      {length + 5, L"Bin配置.ini", L""}, {-1, L"", L"Bin配置.ini"},
  };
  // A negative count acts like 0 and one past the end like the full length, so in each case the
  // two parts together make up the whole text.
  for (const Case& c : cases) {
    EXPECT_EQ(text.Left(c.n), c.left) << c.n;
    EXPECT_EQ(text.Mid(c.n), c.mid) << c.n;
  }
}

TEST(TstringNarrow, AssignMultiByteConvertsOrLeavesUnchanged) {
  tstring text("config.ini");
  EXPECT_EQ(text, L"config.ini");
  // Empty or null input keeps the old contents instead of clearing them.
  text.AssignMultiByte("");
  EXPECT_EQ(text, L"config.ini");
  text.AssignMultiByte(nullptr);
  EXPECT_EQ(text, L"config.ini");
  text.AssignMultiByte("Bin\\x.ini");
  EXPECT_EQ(text, L"Bin\\x.ini");
  const std::string longText(700, 'n');
  text.AssignMultiByte(longText.c_str());
  EXPECT_EQ(text, std::wstring(499, L'n'));
}

TEST(TstringNarrow, ToMultiByteReturnsNullForNothing) {
  MessageRecorder recorder;
  EXPECT_EQ(ToMultiByte(nullptr), nullptr);
  EXPECT_EQ(ToMultiByte(L""), nullptr);
  // The array form of unique_ptr matters, because it frees the result with delete[].
  const std::unique_ptr<char[]> ascii(ToMultiByte(L"Bin\\config.ini"));
  ASSERT_NE(ascii, nullptr);
  EXPECT_STREQ(ascii.get(), "Bin\\config.ini");
  EXPECT_TRUE(recorder.boxes.empty());
}

TEST(TstringNarrow, LossyConversionIsReportedAndStillReturned) {
  // The classic locale on Linux and code page 1252 under Wine both lack CJK characters.
  std::setlocale(LC_ALL, "C");
  MessageRecorder recorder;
  const std::unique_ptr<char[]> narrow(ToMultiByte(L"ab中c"));
  ASSERT_NE(narrow, nullptr);
  // The character that cannot be converted becomes '?', and the text around it is kept.
  EXPECT_STREQ(narrow.get(), "ab?c");
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].text, L"ab中c:字符串不能转化为多字节编码 ");
  EXPECT_EQ(recorder.boxes[0].caption, L"信息提示");
  EXPECT_EQ(recorder.boxes[0].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(recorder.boxes[0].owner, nullptr);
}

}  // namespace
