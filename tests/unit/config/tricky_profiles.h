// The tricky settings files of the profile format, with what the profile functions answer
// for them. The engine's tests check the engine against these answers; on Windows the same
// table goes through the system's own functions and the engine side by side.
#pragma once

namespace tricky {

// One tricky file each: what the profile functions return for one key, with "<d>" and -999
// as the defaults.
struct ReadCase {
  const wchar_t* text;
  const wchar_t* app;
  const wchar_t* key;
  const wchar_t* string;
  int integer;
};

inline const ReadCase kReadCases[] = {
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

// One write each: the file before and after.
struct WriteCase {
  const wchar_t* before;
  const wchar_t* app;
  const wchar_t* key;
  const wchar_t* value;
  const wchar_t* after;
};

inline const WriteCase kWriteCases[] = {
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
    {L"[s]\rk=1\n\n[t]\n", L"s", L"n", L"2", L"[s]\rk=1\nn=2\n\n[t]\n"},
    // A new section goes at the end, with the file's own line end.
    {L"[s]\r\nk=1\r\n", L"t", L"n", L"2", L"[s]\r\nk=1\r\n[t]\r\nn=2\r\n"},
    {L"[s]\r\nk=1", L"t", L"n", L"2", L"[s]\r\nk=1\r\n[t]\r\nn=2\r\n"},
    {L"[s]\nk=1\n", L"t", L"n", L"2", L"[s]\nk=1\n[t]\nn=2\n"},
    {L"", L"s", L"k", L"v", L"[s]\r\nk=v\r\n"},
    {L"a=1\r\n", L"s", L"a", L"9", L"a=1\r\n[s]\r\na=9\r\n"},
};

}  // namespace tricky
