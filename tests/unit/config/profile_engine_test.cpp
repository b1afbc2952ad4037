#include "config/profile_engine.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using profile::IniDocument;

// One tricky file each: what the profile functions return for one key, with "<d>" and -999
// as the defaults.
struct ReadCase {
  const wchar_t* text;
  const wchar_t* app;
  const wchar_t* key;
  const wchar_t* string;
  int integer;
};

const ReadCase kReadCases[] = {
    // Names: trimmed, ASCII case ignored, inner blanks count.
    {L"[ s ]\r\n  a  =  1  \r\n", L"s", L"a", L"1", 1},
    {L"[S]\r\nA=1\r\n", L"s", L"a", L"1", 1},
    {L"[s]\r\n\ta\t=\t1\t\r\n", L"  s ", L"\ta ", L"1", 1},
    {L"[s]\r\na b=1\r\n", L"s", L"a  b", L"<d>", -999},
    {L"[s t]\r\na b=2\r\n", L"s t", L"a b", L"2", 2},
    {L"[É]\r\né=1\r\n", L"é", L"É", L"<d>", -999},
    // Section lines: up to the last ']', text after it ignored, no ']' is no section.
    {L"[s] junk\r\na=1\r\n", L"s", L"a", L"1", 1},
    {L"   [s]\r\na=1\r\n", L"s", L"a", L"1", 1},
    {L"[s\r\na=1\r\n", L"s", L"a", L"<d>", -999},
    {L"[s]]\r\na=1\r\n", L"s]", L"a", L"1", 1},
    {L"[a]b]\r\nk=1\r\n", L"a", L"k", L"<d>", -999},
    {L"[[s]\r\na=1\r\n", L"[s", L"a", L"1", 1},
    {L"[s]a=1\r\n", L"s", L"a", L"<d>", -999},
    {L"[s]\r\na=1\r\n[t]\r\n", L"t", L"a", L"<d>", -999},
    // The first section and the first key win; a later section of the same name is unseen.
    {L"[s]\r\na=1\r\na=2\r\n", L"s", L"a", L"1", 1},
    {L"[s]\r\nx=1\r\n[s]\r\na=2\r\n", L"s", L"a", L"<d>", -999},
    {L"[s]\r\nA=1\r\n[S]\r\na=2\r\n", L"S", L"A", L"1", 1},
    // No comments: a ';' or '#' line is a key like any other, and so is text after a value.
    {L"[s]\r\n;a=1\r\na=2\r\n", L"s", L"a", L"2", 2},
    {L"[s]\r\n;c=1\r\n", L"s", L";c", L"1", 1},
    {L"[s]\r\n#c=1\r\n", L"s", L"#c", L"1", 1},
    {L"[s]\r\na=1 ; comment\r\n", L"s", L"a", L"1 ; comment", 1},
    // Key lines: the first '=' splits; a line without one is a key with no value.
    {L"[s]\r\na=b=c\r\n", L"s", L"a", L"b=c", 0},
    {L"[s]\r\na\r\n", L"s", L"a", L"<d>", -999},
    {L"[s]\r\n\"a\"=1\r\n", L"s", L"a", L"<d>", -999},
    {L"[s]\r\n\"a\"=1\r\n", L"s", L"\"a\"", L"1", 1},
    {L"a=1\r\n[s]\r\nb=2\r\n", L"s", L"a", L"<d>", -999},
    // Line ends: CR, LF, CRLF, mixed, none at the end, blank lines.
    {L"[s]\ra=1\rb=2\r", L"s", L"b", L"2", 2},
    {L"[s]\na=1\nb=2\n", L"s", L"b", L"2", 2},
    {L"[s]\r\na=1\nb=2\r\n", L"s", L"b", L"2", 2},
    {L"[s]\n\n\na=1", L"s", L"a", L"1", 1},
    {L"\x1a[s2]\r\nb=1\r\n", L"s2", L"b", L"1", 1},
    // Values: trimmed of blanks (Ctrl+Z counts, NBSP and U+3000 do not), one pair of
    // matching quotes removed, an empty value is the default for integers.
    {L"[s]\r\na=\v\fv\x1a \r\n", L"s", L"a", L"v", 0},
    {L"[s]\r\na=\x00A0v\r\n", L"s", L"a", L"\x00A0v", 0},
    {L"[s]\r\na=\"abc\"\r\n", L"s", L"a", L"abc", 0},
    {L"[s]\r\na='abc'\r\n", L"s", L"a", L"abc", 0},
    {L"[s]\r\na=\"abc'\r\n", L"s", L"a", L"\"abc'", 0},
    {L"[s]\r\na=\"abc\r\n", L"s", L"a", L"\"abc", 0},
    {L"[s]\r\na=\"\"\r\n", L"s", L"a", L"", -999},
    {L"[s]\r\na=\"\r\n", L"s", L"a", L"\"", 0},
    {L"[s]\r\na=  \" a \"  \r\n", L"s", L"a", L" a ", 0},
    {L"[s]\r\na=a\"b\"\r\n", L"s", L"a", L"a\"b\"", 0},
    {L"[s]\r\na=\"a\" b \"c\"\r\n", L"s", L"a", L"a\" b \"c", 0},
    {L"[s]\r\na=\r\n", L"s", L"a", L"", -999},
    {L"[s]\r\na=\"12\"\r\n", L"s", L"a", L"12", 12},
    {L"[s]\r\na=' -7 '\r\n", L"s", L"a", L" -7 ", -7},
    // Missing things and blank names.
    {L"[s]\r\na=1\r\n", L"s", L"b", L"<d>", -999},
    {L"", L"s", L"a", L"<d>", -999},
    {L"[]\r\na=1\r\n", L"", L"a", L"<d>", -999},
    {L"[s]\r\n=v\r\n", L"s", L"", L"<d>", -999},
};

TEST(ProfileEngineRead, TrickyFiles) {
  for (const ReadCase& c : kReadCases) {
    const IniDocument doc(c.text);
    SCOPED_TRACE(testing::Message() << "file [" << testing::PrintToString(std::wstring(c.text))
                                    << "] " << testing::PrintToString(std::wstring(c.app)) << "/"
                                    << testing::PrintToString(std::wstring(c.key)));
    EXPECT_EQ(profile::ReadString(doc, c.app, c.key, L"<d>", 260), c.string);
    EXPECT_EQ(profile::ReadInt(doc, c.app, c.key, -999), c.integer);
  }
}

TEST(ProfileEngineRead, LeadingIntegers) {
  struct Case {
    const wchar_t* text;
    int value;
  };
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
  for (const Case& c : cases) EXPECT_EQ(profile::ParseLeadingInt(c.text), c.value) << c.text;
}

TEST(ProfileEngineRead, DefaultsAndBufferLimits) {
  const IniDocument doc(L"[s]\r\na=abcdef\r\nq=\"abcdef\"\r\nh=\"ab\r\n");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"  dd  ", 260), L"  dd");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"dd\t\t", 260), L"dd\t\t");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"  ", 260), L" ");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"\"q\"", 260), L"q");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"a", L"", 4), L"abc");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"a", L"", 1), L"");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"a", L"", 0), L"abcdef");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"q", L"", 4), L"abc");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"h", L"", 3), L"\"a");
  EXPECT_EQ(profile::ReadString(doc, L"s", L"zz", L"defaults", 4), L"def");
}

// One write each: the file before and after.
struct WriteCase {
  const wchar_t* before;
  const wchar_t* app;
  const wchar_t* key;
  const wchar_t* value;
  const wchar_t* after;
};

const WriteCase kWriteCases[] = {
    // In place: the key keeps its spelling, everything else its bytes.
    {L"[s]\r\nKey = old \r\n\r\n[t]\r\nb=1\r\n", L"S", L"KEY", L"new",
     L"[s]\r\nKey =new\r\n\r\n[t]\r\nb=1\r\n"},
    {L"; note\n[s]\nk=1\n", L" s ", L" k ", L"  v  ", L"; note\n[s]\nk=  v  \n"},
    {L"[s]\r\nk=1\r\n", L"s", L"k", L"", L"[s]\r\nk=\r\n"},
    {L"[s]\r\na \r\n", L"s", L"a", L"v", L"[s]\r\na=v\r\n"},
    {L"[s]\r\nk=1\r\nk=2\r\n", L"s", L"k", L"3", L"[s]\r\nk=3\r\nk=2\r\n"},
    {L"[s]\r\nx=1\r\n[s]\r\na=2\r\n", L"s", L"a", L"v", L"[s]\r\nx=1\r\na=v\r\n[s]\r\na=2\r\n"},
    // A new key goes after the section's last non-blank line.
    {L"[s]\r\nk=1\r\n\r\n\r\n[t]\r\nb=1\r\n", L"s", L"n", L"2",
     L"[s]\r\nk=1\r\nn=2\r\n\r\n\r\n[t]\r\nb=1\r\n"},
    {L"[s]\r\n\r\n", L"s", L"k", L"v", L"[s]\r\nk=v\r\n\r\n"},
    {L"[s]\nk=1", L"s", L"n", L"2", L"[s]\nk=1\nn=2\n"},
    {L"[s]\rk=1\r", L"s", L"n", L"2", L"[s]\rk=1\rn=2\r"},
    // A new section goes at the end, with the file's own line end.
    {L"[s]\r\nk=1\r\n", L"t", L"n", L"2", L"[s]\r\nk=1\r\n[t]\r\nn=2\r\n"},
    {L"[s]\r\nk=1", L"t", L"n", L"2", L"[s]\r\nk=1\r\n[t]\r\nn=2\r\n"},
    {L"[s]\nk=1\n", L"t", L"n", L"2", L"[s]\nk=1\n[t]\nn=2\n"},
    {L"", L"s", L"k", L"v", L"[s]\r\nk=v\r\n"},
    {L"a=1\r\n", L"s", L"a", L"9", L"a=1\r\n[s]\r\na=9\r\n"},
};

TEST(ProfileEngineWrite, TrickyFiles) {
  for (const WriteCase& c : kWriteCases) {
    IniDocument doc(c.before);
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.before)));
    ASSERT_TRUE(doc.SetValue(c.app, c.key, c.value));
    EXPECT_EQ(doc.Text(), c.after);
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
