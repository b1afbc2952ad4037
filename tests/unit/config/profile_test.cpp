/*
 * Tests the functions that read or write one setting directly in a file. GetInt, GetString and
 * WriteString get the section, key and path with each call, so no object has to be opened first.
 * Each test prepares its own scratch folder and mostly names the file by the relative settings
 * path. Together they cover defaults, size limits, creating the file, non-ASCII text and entries
 * that are refused.
 */
#include "config/profile.h"

#include <string>

#include <gtest/gtest.h>

#include "config/settings_keys.h"
#include "config_test_support.h"

namespace {

using config_test::Native;
using config_test::ReadBytes;
using config_test::ScratchFolder;
using config_test::WriteBytes;

TEST(Profile, ReadsTheSettingsFileByItsRelativePath) {
  ScratchFolder scratch;
  WriteBytes(
      scratch.Path() / "Bin" / "config.ini",
      "[config]\r\nControlMode=1\r\nPlayVolume= 80 \r\nLong=" + std::string(1000, 'x') + "\r\n");
  const wchar_t* file = settings::kConfigFilePath;
  EXPECT_EQ(profile::GetInt(settings::kSectionConfig, settings::kKeyControlMode, 0, file), 1);
  EXPECT_EQ(profile::GetInt(L"config", L"PlayVolume", 0, file), 80);
  EXPECT_EQ(profile::GetInt(L"config", L"PowerOffHour", 0, file), 0);
  EXPECT_EQ(profile::GetString(L"config", L"PlayVolume", L"", file), L"80");
  EXPECT_EQ(profile::GetString(L"config", L"Long", L"", file), std::wstring(1000, L'x'));
  // A size of 260 counts the terminator, which leaves 259 characters; without a size the whole
  // value comes back.
  EXPECT_EQ(profile::GetString(L"config", L"Long", L"", file, 260), std::wstring(259, L'x'));
  EXPECT_EQ(profile::GetString(L"config", L"Absent", L"fallback", file), L"fallback");
}

TEST(Profile, AMissingFileReadsAsDefaultsAndAWriteCreatesIt) {
  ScratchFolder scratch;
  // The folder has to exist before the first write, which creates only the file in it.
  std::filesystem::create_directory(scratch.Path() / "Bin");
  const wchar_t* file = settings::kConfigFilePath;
  EXPECT_EQ(profile::GetInt(L"config", L"PowerOffHour", 7, file), 7);
  EXPECT_EQ(profile::GetString(L"config", L"PowerOffHour", L"d", file), L"d");
  ASSERT_TRUE(profile::WriteString(L"config", L"PowerOffHour", L"24", file));
  ASSERT_TRUE(profile::WriteString(L"config", L"PlayVolume", L"55", file));
  // Both values are read after the second write, which shows that it kept the entry the first one
  // had put into the new file.
  EXPECT_EQ(profile::GetInt(L"config", L"PowerOffHour", 0, file), 24);
  EXPECT_EQ(profile::GetInt(L"config", L"PlayVolume", 0, file), 55);
  // A folder that does not exist is not created.
  EXPECT_FALSE(
      profile::WriteString(L"config", L"PlayVolume", L"1", Native(L"NoFolder\\config.ini")));
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "NoFolder"));
}

TEST(Profile, NonAsciiValuesSurviveAWriteToATextWithAMark) {
  ScratchFolder scratch;
  // The escaped bytes are the UTF-8 form of the two characters 待机 that the read below expects.
  const std::string utf8Mark = "\xEF\xBB\xBF[WaitList]\r\none=D:\\\xE5\xBE\x85\xE6\x9C\xBA.mp4\r\n";
  WriteBytes(scratch.Path() / "Bin" / "config.ini", utf8Mark);
  const wchar_t* file = settings::kConfigFilePath;
  EXPECT_EQ(profile::GetString(L"WaitList", L"one", L"", file), L"D:\\待机.mp4");
  ASSERT_TRUE(profile::WriteString(L"WaitList", L"two", L"E:\\感应.mp4", file));
  // The old value is read again because a write must keep the other entries readable, not only
  // store the new one.
  EXPECT_EQ(profile::GetString(L"WaitList", L"one", L"", file), L"D:\\待机.mp4");
  EXPECT_EQ(profile::GetString(L"WaitList", L"two", L"", file), L"E:\\感应.mp4");
  // The mark must survive the write, so the file stays in the encoding it had.
  EXPECT_EQ(ReadBytes(scratch.Path() / "Bin" / "config.ini").substr(0, 3), "\xEF\xBB\xBF");
}

TEST(Profile, RefusedEntriesLeaveTheFileAlone) {
  ScratchFolder scratch;
  const std::string before = "[config]\r\nPlayVolume=5\r\n";
  WriteBytes(scratch.Path() / "Bin" / "config.ini", before);
  const wchar_t* file = settings::kConfigFilePath;
  // If this were written as given, its line breaks would add a section x with a key y. The next
  // calls fail for a '=' in the key, a key that looks like a section line, a blank section and an
  // empty key.
  EXPECT_FALSE(profile::WriteString(L"config", L"PlayVolume", L"1\r\n[x]\r\ny=2", file));
  EXPECT_FALSE(profile::WriteString(L"config", L"Play=Volume", L"1", file));
  EXPECT_FALSE(profile::WriteString(L"config", L"[x]", L"1", file));
  EXPECT_FALSE(profile::WriteString(L" ", L"PlayVolume", L"1", file));
  EXPECT_FALSE(profile::WriteString(L"config", L"", L"1", file));
  EXPECT_EQ(ReadBytes(scratch.Path() / "Bin" / "config.ini"), before);
  // Reading with a blank or empty name is no failure; it gives the caller's default, here "d" and
  // then 3.
  EXPECT_EQ(profile::GetString(L"", L"PlayVolume", L"d", file), L"d");
  EXPECT_EQ(profile::GetInt(L"config", L" ", 3, file), 3);
}

}  // namespace
