/*
 * Tests reading and writing settings through CIni on a real file. The fixture writes a fresh
 * Bin/config.ini before each of its tests, and the object finds it by a relative path, so the
 * scratch folder has to be the current directory. Message boxes are recorded, so a test can check
 * both what a call returns and whether it showed a message. The last test does without the fixture
 * and reads a copy of the shipped settings instead.
 */
#include <string>

#include <gtest/gtest.h>

#include "config/ini.h"
#include "config/settings_keys.h"
#include "config_test_support.h"

namespace {

using config_test::MessageRecorder;
using config_test::Native;
using config_test::ReadBytes;
using config_test::ScratchFolder;
using config_test::WriteBytes;

class IniAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    // UTF-16 with its mark, like the shipped file, so that any text can be written.
    WriteBytes(File(), config_test::Utf16LeWithMark(
                           L"[WaitList]\r\none=C:\\clips\\a.mp4\r\n\r\n[config]\r\nWaitTime=5\r\n"
                           L"Label=12abc\r\nLong=" +
                           std::wstring(300, L'v') + L"\r\n"));
  }
  std::filesystem::path File() const { return m_scratch.Path() / "Bin" / "config.ini"; }

  ScratchFolder m_scratch;
  MessageRecorder m_recorder;
};

TEST_F(IniAccess, ReadsValuesIntegersAndAbsentKeysQuietly) {
  CIni ini(settings::kConfigFilePath);
  EXPECT_EQ(ini.GetString(settings::kSectionWaitList, settings::kSlotKeys[0]), L"C:\\clips\\a.mp4");
  // Section and key names match whatever the case of their ASCII letters.
  EXPECT_EQ(ini.GetString(L"WAITLIST", L"ONE"), L"C:\\clips\\a.mp4");
  EXPECT_EQ(ini.GetString(settings::kSectionWaitList, settings::kSlotKeys[1]), L"");
  EXPECT_EQ(ini.GetString(L"NoSection", L"one"), L"");
  EXPECT_EQ(ini.GetInt(settings::kSectionConfig, settings::kKeyWaitTime), 5);
  // Label holds "12abc"; the leading digits are read and the rest is dropped.
  EXPECT_EQ(ini.GetInt(L"config", L"Label"), 12);
  EXPECT_EQ(ini.GetInt(L"config", L"Absent"), 0);
  // The file holds 300 characters, but only 259 come back, the same cut that profile::GetString
  // makes with a size of 260, one place being kept for the terminator.
  EXPECT_EQ(ini.GetString(L"config", L"Long"), std::wstring(259, L'v'));
  EXPECT_TRUE(m_recorder.boxes.empty());
}

TEST_F(IniAccess, NamesAreTrimmedOfBlanksAndMustNotBeEmpty) {
  CIni ini(settings::kConfigFilePath);
  EXPECT_EQ(ini.GetInt(L" config ", L"  WaitTime "), 5);
  EXPECT_TRUE(m_recorder.boxes.empty());
  EXPECT_EQ(ini.GetString(L" ", L"WaitTime"), L"");
  EXPECT_EQ(ini.GetInt(L"config", L""), 0);
  EXPECT_EQ(ini.WriteString(L"config", L"   ", L"1"), 0);
  EXPECT_EQ(ini.WriteInt(1, L"", L"WaitTime"), 0);
  // The four calls with a blank or empty name, two reads through GetString and GetInt and two
  // writes, give one message each.
  EXPECT_EQ(m_recorder.Texts(), std::vector<std::wstring>(4, L"必须指定AppName和KeyName"));
  EXPECT_EQ(ini.GetInt(L"config", L"WaitTime"), 5);
}

TEST_F(IniAccess, WritesReplaceInPlaceAddKeysAndSectionsAndKeepTheRest) {
  {
    // This object ends with the inner scope, so the values checked below are read by a second one
    // and have to come from the file.
    CIni ini(settings::kConfigFilePath);
    // WriteInt takes the value first, before section and key, while WriteString takes it last.
    EXPECT_NE(ini.WriteInt(-7, L"CONFIG", L"waittime"), 0);
    EXPECT_NE(ini.WriteInt(10, settings::kSectionConfig, settings::kKeyResetComSecond), 0);
    EXPECT_NE(
        ini.WriteString(settings::kSectionPlayList, settings::kSlotKeys[4], L"D:\\感应视频\\b.mp4"),
        0);
    EXPECT_NE(ini.WriteString(L"WaitList", L"one", L""), 0);
  }
  CIni ini(settings::kConfigFilePath);
  EXPECT_EQ(ini.GetInt(L"config", L"WaitTime"), -7);
  EXPECT_EQ(ini.GetInt(L"config", L"ResetComSecond"), 10);
  EXPECT_EQ(ini.GetString(L"PlayList", L"five"), L"D:\\感应视频\\b.mp4");
  EXPECT_EQ(ini.GetString(L"WaitList", L"one"), L"");
  EXPECT_EQ(ini.GetInt(L"config", L"Label"), 12);
  EXPECT_EQ(ini.GetString(L"config", L"Long"), std::wstring(259, L'v'));
  // The key keeps its spelling and an empty value leaves the key with nothing after '='.
  const std::string bytes = ReadBytes(File());
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // substr(2) drops the two mark bytes, which stand only at the start of the file; with them the
  // search would find nothing.
  EXPECT_NE(bytes.find(config_test::Utf16LeWithMark(L"WaitTime=-7").substr(2)), std::string::npos);
  EXPECT_NE(bytes.find(config_test::Utf16LeWithMark(L"\none=\r\n").substr(2)), std::string::npos);
  EXPECT_TRUE(m_recorder.boxes.empty());
}

TEST(IniDefaultFile, TheShippedSettingsHoldTheDefaults) {
  ScratchFolder scratch;
  const auto shipped =
      std::filesystem::path(platform::ExecutableFolder()) / "config_data" / "default-config.ini";
  ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
  // The shipped file is copied to the place where CIni looks, so it is read by the same relative
  // path as in the other tests.
  WriteBytes(scratch.Path() / "Bin" / "config.ini", ReadBytes(shipped));
  MessageRecorder recorder;
  CIni ini(settings::kConfigFilePath);
  for (const wchar_t* section : {settings::kSectionWaitList, settings::kSectionPlayList}) {
    // An absent key reads as empty too, so this holds whether the file lists a slot without a
    // value or leaves it out.
    for (const wchar_t* key : settings::kSlotKeys) EXPECT_EQ(ini.GetString(section, key), L"");
  }
  struct Expected {
    const wchar_t* key;
    int value;
  };
  const Expected expected[] = {
      {settings::kKeyWaitTime, 5},        {settings::kKeyStartPlay, 0},
      {settings::kKeyResetComSecond, 10}, {settings::kKeyDelayPlay, 0},
      {settings::kKeySocket, 0},          {settings::kKeyControlMode, 0},
      {settings::kKeyPowerOffHour, 0},    {settings::kKeyPlayVolume, 80},
  };
  for (const Expected& e : expected) {
    // The text is compared because GetInt gives 0 for an absent key and could not tell it from a
    // key set to 0.
    EXPECT_EQ(ini.GetString(settings::kSectionConfig, e.key), std::to_wstring(e.value)) << e.key;
  }
  EXPECT_TRUE(recorder.boxes.empty());
}

}  // namespace
