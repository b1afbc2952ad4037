/*
 * Tests the profile engine in memory, without a file on disk. An IniDocument is built from text,
 * ReadString and ReadInt look up a section and key in it, and SetValue edits it so that Text gives
 * the new contents. Two tests run through shared tables of tricky files; the others hold their own
 * cases for numbers, size limits, refused entries and unchanged text.
 */
#include "config/profile_engine.h"

#include <string>

#include <gtest/gtest.h>

#include "tricky_profiles.h"

namespace {

using profile::IniDocument;
using tricky::kReadCases;
using tricky::kWriteCases;
using tricky::ReadCase;
using tricky::WriteCase;

TEST(ProfileEngineRead, TrickyFiles) {
  for (const ReadCase& c : kReadCases) {
    const IniDocument doc(c.text);
    SCOPED_TRACE(testing::Message() << "file [" << testing::PrintToString(std::wstring(c.text))
                                    << "] " << testing::PrintToString(std::wstring(c.app)) << "/"
                                    << testing::PrintToString(std::wstring(c.key)));
    EXPECT_EQ(profile::ReadString(doc, c.app, c.key, L"<d>", 260), c.string);
    // A result of -999 beside an empty string means that the key exists but its value is empty,
    // which counts as the default for integers only.
    EXPECT_EQ(profile::ReadInt(doc, c.app, c.key, -999), c.integer);
  }
}

TEST(ProfileEngineRead, LeadingIntegers) {
  struct Case {
    const wchar_t* text;
    int value;
  };
  // The prefixes 0x, 0b and 0o count in lower case only, so "0X1f" stops after its 0, and a bare
  // leading 0 does not mean octal. Reading stops at the first character that does not fit: "0b102"
  // is binary 10, which is 2.
  const Case cases[] = {
      {L"-5", -5},
      {L"  42abc", 42},
      {L"0x10", 16},
      {L"0X1f", 0},
      {L"+7", 7},
      {L"- 5", 0},
      {L"010", 10},
      {L"0b101", 5},
      {L"0o17", 15},
      {L"0b102", 2},
      {L"0o9", 0},
      {L"08", 8},
      {L"-0x10", -16},
      {L"0x1g", 1},
      {L"0x", 0},
      {L"abc", 0},
      {L"12 34", 12},
      {L"+-3", 0},
      {L"-", 0},
      {L"\t9", 9},
      {L"99999999999", 1215752191},
      {L"4294967295", -1},
      {L"4294967296", 0},
      {L"2147483648", -2147483647 - 1},
      {L"-2147483649", 2147483647},
      {L"0xfffffffff", -1},
      {L"00000000000000000000000000005", 5},
      {L"１２", 0},
  };
  // Large numbers keep their low 32 bits, read as signed: 99999999999 minus 23 times 4294967296 is
  // 1215752191, and 4294967295 becomes -1.
  for (const Case& c : cases) EXPECT_EQ(profile::ParseLeadingInt(c.text), c.value) << c.text;
}

TEST(ProfileEngineRead, DefaultsAndBufferLimits) {
  const IniDocument doc(L"[s]\r\na=abcdef\r\nq=\"abcdef\"\r\nh=\"ab\r\n");
  // A default loses its trailing spaces but keeps leading ones and trailing tabs; one made only of
  // spaces keeps a single space.
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"  dd  ", 260), L"  dd");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"dd\t\t", 260), L"dd\t\t");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"  ", 260), L" ");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"\"q\"", 260), L"q");
  // The size includes the terminator, so 4 leaves three characters and 1 leaves none, while 0
  // means no limit.
  EXPECT_EQ(profile::ReadString(doc, L"s", L"a", L"", 4), L"abc");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"a", L"", 1), L"");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"a", L"", 0), L"abcdef");
  // A matching pair of quotes is removed before the cut, so the quotes take no room; the unmatched
  // one below stays and counts.
  EXPECT_EQ(profile::ReadString(doc, L"s", L"q", L"", 4), L"abc");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"h", L"", 3), L"\"a");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"defaults", 4), L"def");
}

TEST(ProfileEngineWrite, TrickyFiles) {
  for (const WriteCase& c : kWriteCases) {
    IniDocument doc(c.before);
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.before)));
    ASSERT_TRUE(doc.SetValue(c.app, c.key, c.value));
    EXPECT_EQ(doc.Text(), c.after);
    // Reads from a new document built from the written text. The value is trimmed for the
    // comparison because SetValue stores its blanks and reading drops them.
    EXPECT_EQ(profile::ReadString(IniDocument(doc.Text()), c.app, c.key, L"<d>", 0),
              profile::TrimBlanks(c.value));
  }
}

TEST(ProfileEngineWrite, EntriesThatWouldChangeOtherEntriesAreRefused) {
  struct Case {
    const wchar_t* app;
    const wchar_t* key;
    const wchar_t* value;
  };
  const Case cases[] = {
      {L"s", L"k", L"x\r\n[t]\r\nb=1"},
      {L"s", L"k", L"x\ny"},
      {L"s", L"k", L"x\ry"},
      {L"s\n[t]", L"k", L"1"},
      {L"s", L"k\nb", L"1"},
      {L"s", L"a=b", L"1"},
      {L"s", L" [t]", L"1"},
      {L" ", L"k", L"1"},
      {L"s", L"\t", L"1"},
  };
  const std::wstring text = L"[s]\r\nk=1\r\n[t]\r\nb=2\r\n";
  // A line break would start further lines, "a=b" would read back as key "a", and " [t]" would
  // read back as a section line.
  for (const Case& c : cases) {
    IniDocument doc(text);
    EXPECT_FALSE(doc.SetValue(c.app, c.key, c.value)) << c.app << L"/" << c.key;
    EXPECT_EQ(doc.Text(), text);
  }
}

TEST(ProfileEngineDocument, UnchangedTextRoundTripsByteForByte) {
  const wchar_t* texts[] = {L"", L"\r\n", L"\n\r", L"[s]\r\nk=1", L" junk \r\r\n\n[s]\n a = b \r"};
  for (const wchar_t* text : texts) EXPECT_EQ(IniDocument(text).Text(), text);
}

}  // namespace
