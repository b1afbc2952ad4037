/*
 * Checks how settings text passes between bytes and wide strings on Linux: through an iconv codec
 * with a named charset, through the codec that follows the process locale, and through the
 * narrow/wide string helpers. The locale is state shared by the whole process, so a test that
 * needs UTF-8 sets it inside a ScopedLocale block and expects the classic locale again after it.
 */
#include <clocale>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "config/iconv_codec.h"
#include "config/profile.h"
#include "config/profile_encoding.h"
#include "config/tstring.h"
#include "config_test_support.h"

namespace {

using config_test::MessageRecorder;
using config_test::ReadBytes;
using config_test::ScratchFolder;
using config_test::WriteBytes;
using profile::TextEncoding;

// Sets LC_ALL for one test and restores the classic locale after it.
class ScopedLocale {
 public:
  // setlocale returns null and leaves the locale as it was when the system lacks the named one;
  // tests assert ok() first, or they would run under the wrong locale.
  explicit ScopedLocale(const char* name) { m_ok = std::setlocale(LC_ALL, name) != nullptr; }
  // Goes back to "C", the locale a program starts in, not to the one set before, so an inner scope
  // would undo an outer one.
  ~ScopedLocale() { std::setlocale(LC_ALL, "C"); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool ok() const { return m_ok; }

 private:
  bool m_ok = false;
};

TEST(LegacyEncodingLinux, AnIconvCharsetReadsAndWritesItsOwnBytes) {
  const profile::IconvCodec gbk("GBK");
  const std::string bytes = "[WaitList]\r\none=D:\\\xB4\xFD\xBB\xFA.mp4\r\n";  // 待机 in GBK
  const auto decoded = profile::DecodeText(bytes, gbk);
  EXPECT_EQ(decoded.encoding, TextEncoding::kLegacy);
  EXPECT_EQ(decoded.text, L"[WaitList]\r\none=D:\\待机.mp4\r\n");
  std::string back;
  EXPECT_EQ(profile::EncodeText(decoded.text, decoded.encoding, gbk, back), TextEncoding::kLegacy);
  EXPECT_EQ(back, bytes);
  // A character GBK lacks: the file goes over to UTF-8 rather than lose it.
  EXPECT_EQ(profile::EncodeText(decoded.text + L"\U0001F600", decoded.encoding, gbk, back),
            TextEncoding::kUtf8Bom);
  EXPECT_EQ(profile::DecodeText(back, gbk).text, decoded.text + L"\U0001F600");
  // An unknown charset decodes nothing, so such bytes fall back to Windows-1252.
  const profile::IconvCodec unknown("NO-SUCH-CHARSET");
  EXPECT_EQ(profile::DecodeText("caf\xE9", unknown).encoding, TextEncoding::kWindows1252);
}

TEST(LegacyEncodingLinux, TheSystemCodecFollowsTheLocale) {
  std::wstring text;
  {
    ScopedLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    EXPECT_TRUE(profile::SystemLegacyCodec().Decode("\xE4\xB8\xAD", text));
    EXPECT_EQ(text, L"中");
    // 0xE9 opens a three-byte UTF-8 sequence, and here nothing follows it, so the strict decode
    // fails.
    EXPECT_FALSE(profile::SystemLegacyCodec().Decode("\xE9", text));
  }
  EXPECT_FALSE(profile::SystemLegacyCodec().Decode("\xE4\xB8\xAD", text));
  EXPECT_TRUE(profile::SystemLegacyCodec().Decode("plain", text));
  EXPECT_EQ(text, L"plain");
}

TEST(LegacyEncodingLinux, BytesNoEncodingDefinesSurviveAWriteUnchanged) {
  ScratchFolder scratch;
  // The lone 0xE9 must come back as that one byte, not as the UTF-8 pair C3 A9, although the write
  // changes another section.
  const std::string before = "[WaitList]\r\none=/v/caf\xE9.mp4\r\n[config]\r\nPlayVolume=1\r\n";
  WriteBytes(scratch.Path() / "Bin" / "config.ini", before);
  EXPECT_EQ(profile::GetString(L"WaitList", L"one", L"", L"Bin/config.ini"), L"/v/café.mp4");
  ASSERT_TRUE(profile::WriteString(L"config", L"PlayVolume", L"2", L"Bin/config.ini"));
  EXPECT_EQ(ReadBytes(scratch.Path() / "Bin" / "config.ini"),
            "[WaitList]\r\none=/v/caf\xE9.mp4\r\n[config]\r\nPlayVolume=2\r\n");
}

TEST(AnsiCodePageLinux, TheLocalesEncodingIsTheAnsiCodePage) {
  MessageRecorder recorder;
  {
    ScopedLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    const std::unique_ptr<char[]> narrow(ToMultiByte(L"待机视频"));
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow.get(), "\xE5\xBE\x85\xE6\x9C\xBA\xE8\xA7\x86\xE9\xA2\x91");
    EXPECT_EQ(tstring("\xE5\xBE\x85\xE6\x9C\xBA"), L"待机");
    // The literal is split because b is a hex digit and would extend the escape. 0xFF occurs
    // nowhere in UTF-8, so it becomes U+FFFD and decoding goes on with the b.
    EXPECT_EQ(tstring("a\xFF"
                      "b"),
              L"a\uFFFDb");
  }
  EXPECT_TRUE(recorder.boxes.empty());
  // The classic locale knows ASCII only.
  EXPECT_EQ(tstring("caf\xE9"), L"caf\uFFFD");
  const std::unique_ptr<char[]> lossy(ToMultiByte(L"café"));
  ASSERT_NE(lossy, nullptr);
  EXPECT_STREQ(lossy.get(), "caf?");
  // Exactly one message: ToMultiByte reports the lost character, while the lossy tstring
  // conversion above it stays silent.
  EXPECT_EQ(recorder.Texts(), std::vector<std::wstring>{L"café:字符串不能转化为多字节编码 "});
}

}  // namespace
