// The system's profile functions (GetPrivateProfileStringW, GetPrivateProfileIntW,
// WritePrivateProfileStringW) and our engine must give the same answers on the same files.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "config/profile.h"
#include "config/profile_encoding.h"
#include "config/profile_engine.h"
#include "config_test_support.h"
#include "tricky_profiles.h"

namespace {

using config_test::ScratchFolder;
using config_test::Utf16LeWithMark;
using config_test::WriteBytes;

// The system counts the terminating null in this size, so it returns at most 259 characters. The
// engine gets the same number, so a long value has to be cut at the same place on both sides.
constexpr DWORD kBuffer = 260;
// Differs from an empty string, so a missing key and a key with an empty value give different
// answers.
constexpr wchar_t kDefault[] = L"<d>";
constexpr int kDefaultInt = -999;

// Both readings of one key, compared together: a value can match as text and still differ as an
// integer.
struct Answer {
  std::wstring text;
  int integer;
  bool operator==(const Answer&) const = default;
};

// GoogleTest finds this by its name and the argument's namespace, and prints both fields when a
// comparison fails.
void PrintTo(const Answer& a, std::ostream* os) {
  *os << testing::PrintToString(a.text) << " / " << a.integer;
}

// The system's functions on a real file.
class SystemSide {
 public:
  explicit SystemSide(std::filesystem::path file) : m_file(std::move(file)) {}
  Answer Read(const std::wstring& app, const std::wstring& key) const {
    wchar_t buffer[kBuffer] = {};
    GetPrivateProfileStringW(app.c_str(), key.c_str(), kDefault, buffer, kBuffer, m_file.c_str());
    // The system returns an unsigned value, so a stored -5 comes back as 4294967291. The cast
    // turns it into -5 again, and does the same for the negative default.
    const int integer = static_cast<int>(
        GetPrivateProfileIntW(app.c_str(), key.c_str(), kDefaultInt, m_file.c_str()));
    return {buffer, integer};
  }
  // c_str() is never null, so an empty value is stored as empty. A null pointer would make the
  // system delete the key instead.
  bool Write(const std::wstring& app, const std::wstring& key, const std::wstring& value) const {
    return WritePrivateProfileStringW(app.c_str(), key.c_str(), value.c_str(), m_file.c_str()) !=
           FALSE;
  }

 private:
  std::filesystem::path m_file;
};

// Our engine on the same bytes; every write goes through encoding and decoding again, as
// it does on its way through a file.
class EngineSide {
 public:
  explicit EngineSide(const std::string& bytes) {
    const auto decoded = profile::DecodeText(bytes, profile::SystemLegacyCodec());
    // Kept for Write, which has to encode the changed text the way the file was encoded.
    m_encoding = decoded.encoding;
    m_doc = profile::IniDocument(decoded.text);
  }
  Answer Read(const std::wstring& app, const std::wstring& key) const {
    return {profile::ReadString(m_doc, app, key, kDefault, kBuffer),
            profile::ReadInt(m_doc, app, key, kDefaultInt)};
  }
  bool Write(const std::wstring& app, const std::wstring& key, const std::wstring& value) {
    if (!m_doc.SetValue(app, key, value)) return false;
    std::string bytes;
    // The encoding handed back replaces the old one, so the next write starts from what this one
    // ended with.
    m_encoding = profile::EncodeText(m_doc.Text(), m_encoding, profile::SystemLegacyCodec(), bytes);
    // Reading back from the bytes rather than from the edited document makes a character lost in
    // encoding show up in the next Read.
    m_doc = profile::IniDocument(profile::DecodeText(bytes, profile::SystemLegacyCodec()).text);
    return true;
  }

 private:
  profile::IniDocument m_doc;
  profile::TextEncoding m_encoding = profile::TextEncoding::kUtf8;
};

bool IsAscii(const std::wstring& text) {
  for (const wchar_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Each file as UTF-16 with a mark (read the same everywhere) and, when it is ASCII, also as
// plain bytes (which the system reads in the ANSI code page and the engine as UTF-8).
std::vector<std::string> FileForms(const std::wstring& text) {
  std::vector<std::string> forms{Utf16LeWithMark(text)};
  // Copies each wchar_t into one char, which loses nothing only because every character is below
  // 0x80. Empty text counts as ASCII and adds a form of zero bytes.
  if (IsAscii(text)) forms.emplace_back(text.begin(), text.end());
  return forms;
}

class ProfileCompare : public ::testing::Test {
 protected:
  // All cases of a test share this one path, so each must write its own bytes before the system
  // reads.
  std::filesystem::path File() const { return m_scratch.Path() / "tricky.ini"; }
  ScratchFolder m_scratch;
};

TEST_F(ProfileCompare, ReadsOfTrickyFiles) {
  for (const tricky::ReadCase& c : tricky::kReadCases) {
    for (const std::string& bytes : FileForms(c.text)) {
      SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)) + " " +
                   testing::PrintToString(std::wstring(c.app)) + "/" +
                   testing::PrintToString(std::wstring(c.key)) + " bytes " +
                   std::to_string(bytes.size()));
      WriteBytes(File(), bytes);
      const Answer engine = EngineSide(bytes).Read(c.app, c.key);
      // The table fixes the engine's answer first; the wrapper and the system are then compared
      // with that answer.
      EXPECT_EQ(engine, (Answer{c.string, c.integer}));
      // Through our wrapper: the system's function, or the default for a blank name.
      EXPECT_EQ(profile::GetString(c.app, c.key, kDefault, File().wstring(), kBuffer), engine.text);
      EXPECT_EQ(profile::GetInt(c.app, c.key, kDefaultInt, File().wstring()), engine.integer);
      // The system's function itself, for the names it is given in this program.
      if (!profile::TrimBlanks(c.app).empty() && !profile::TrimBlanks(c.key).empty()) {
        EXPECT_EQ(SystemSide(File()).Read(c.app, c.key), engine);
      }
    }
  }
}

TEST_F(ProfileCompare, LeadingIntegers) {
  for (const wchar_t* value :
       {L"-5",         L"  42abc",     L"0x10",        L"0X1f",        L"+7",         L"- 5",
        L"010",        L"0b101",       L"0o17",        L"0b102",       L"0o9",        L"-0x10",
        L"0x1g",       L"0x",          L"+-3",         L"99999999999", L"4294967295", L"4294967296",
        L"2147483648", L"-2147483649", L"0xfffffffff", L"\"0x1F\"",    L"' -7 '",     L"１２"}) {
    const std::wstring text = std::wstring(L"[s]\r\na=") + value + L"\r\n";
    // UTF-16 only, because the last value has full-width digits that the plain-byte form cannot
    // hold.
    const std::string bytes = Utf16LeWithMark(text);
    WriteBytes(File(), bytes);
    // No expected numbers are listed: the system's answer is the expectation, including for values
    // on either side of the 31-bit and 32-bit limits.
    EXPECT_EQ(SystemSide(File()).Read(L"s", L"a"), EngineSide(bytes).Read(L"s", L"a")) << value;
  }
}

TEST_F(ProfileCompare, WritesOfTrickyFiles) {
  for (const tricky::WriteCase& c : tricky::kWriteCases) {
    for (const std::string& bytes : FileForms(c.before)) {
      SCOPED_TRACE(testing::PrintToString(std::wstring(c.before)));
      WriteBytes(File(), bytes);
      const SystemSide system(File());
      EngineSide engine(bytes);
      ASSERT_TRUE(system.Write(c.app, c.key, c.value));
      // Both sides start from the same bytes and take the same write. They are compared by what
      // they read afterwards, not by the bytes they produce.
      ASSERT_TRUE(engine.Write(c.app, c.key, c.value));
      // The written key, and every key the file had, read the same afterwards.
      EXPECT_EQ(system.Read(c.app, c.key), engine.Read(c.app, c.key));
      // The keys come from the text before the write, so damage to a neighbouring entry is noticed
      // too.
      for (const auto& [app, key] : profile::IniDocument(c.before).Entries()) {
        if (profile::TrimBlanks(app).empty() || profile::TrimBlanks(key).empty()) continue;
        EXPECT_EQ(system.Read(app, key), engine.Read(app, key)) << app << L"/" << key;
      }
    }
  }
}

TEST_F(ProfileCompare, EncodingsOfTheFile) {
  struct Case {
    std::string bytes;
    const wchar_t* key;
    const wchar_t* write;
  };
  // The third file has a lone 0xE9 before the line break, which is not valid UTF-8, so its text
  // depends on the legacy code page.
  const Case cases[] = {
      {"\xEF\xBB\xBF[s]\r\na=\xE5\xBE\x85\xE6\x9C\xBA\r\nb=1\r\n", L"a", L"感应"},
      {Utf16LeWithMark(L"[s]\r\na=待机\r\nb=1\r\n"), L"a", L"感应\U0001F600"},
      {"[s]\r\na=caf\xE9\r\nb=1\r\n", L"a", L"na\u00EFve"},
  };
  for (const Case& c : cases) {
    WriteBytes(File(), c.bytes);
    const SystemSide system(File());
    EngineSide engine(c.bytes);
    EXPECT_EQ(system.Read(L"s", c.key), engine.Read(L"s", c.key));
    // No file has the key n yet, so this adds a line instead of replacing one.
    ASSERT_TRUE(system.Write(L"s", L"n", c.write));
    ASSERT_TRUE(engine.Write(L"s", L"n", c.write));
    for (const wchar_t* key : {c.key, L"b", L"n"}) {
      EXPECT_EQ(system.Read(L"s", key), engine.Read(L"s", key)) << key;
    }
  }
}

}  // namespace
