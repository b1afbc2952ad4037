/*
 * Tests which file names CIni accepts, what name it stores for them, which message a refused name
 * brings up and how an object without an open file behaves. Names go in through the constructor or
 * through Open, and a subclass shows the stored one. The fixture puts Bin/config.ini and several
 * files with different extensions into a scratch folder and records the message boxes. Most tests
 * check the stored name and the recorded messages together.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "base/types.h"
#include "config/ini.h"
#include "config_test_support.h"
#include "platform/process_paths.h"

namespace {

using config_test::MessageRecorder;
using config_test::Native;
using config_test::ScratchFolder;
using config_test::WriteBytes;

class IniProbe : public CIni {
 public:
  using CIni::CIni;
  const tstring& Name() const { return m_strFileName; }
};

// The braces choose the constructor that takes a list of characters, so this is a dot followed by
// the platform's separator.
const std::wstring kDotPrefix{L'.', fw::kPathSeparator};

class IniOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(m_scratch.Path() / "Bin" / "config.ini", "[config]\r\nWaitTime=5\r\n");
    // a.txt is there too, so when it is refused the reason is its extension and not a missing
    // file.
    for (const char* name : {"config.ini", "x.Ini", "x.INF", "x.inf", "a.txt"}) {
      WriteBytes(m_scratch.Path() / name, "[config]\r\nWaitTime=6\r\n");
    }
  }

  ScratchFolder m_scratch;
  MessageRecorder m_recorder;
};

TEST_F(IniOpen, AcceptedNamesAndTheNameTheyResolveTo) {
  struct Case {
    std::wstring given;
    std::wstring stored;
  };
  // Blanks around a name are cut off. A plain name found in the current directory is stored with
  // the dot prefix, while a name with a folder or a full path is stored as it is.
  const Case cases[] = {
      {L"  " + Native(L"Bin\\config.ini") + L"  ", Native(L"Bin\\config.ini")},
      {L"config.ini", kDotPrefix + L"config.ini"},
      {kDotPrefix + L"config.ini", kDotPrefix + L"config.ini"},
      {L"x.Ini", kDotPrefix + L"x.Ini"},
      {L"x.INF", kDotPrefix + L"x.INF"},
      {L"x.inf", kDotPrefix + L"x.inf"},
      {(m_scratch.Path() / "config.ini").wstring(), (m_scratch.Path() / "config.ini").wstring()},
  };
  for (const Case& c : cases) {
    IniProbe ini(c.given);
    EXPECT_EQ(ini.Name(), c.stored) << c.given;
    // The constructor has already opened the file; opening it again on the same object also
    // succeeds.
    EXPECT_EQ(ini.Open(c.given), 1) << c.given;
  }
  EXPECT_TRUE(m_recorder.boxes.empty());
}

TEST_F(IniOpen, RejectedNamesShowTheirMessageAndLeaveTheObjectClosed) {
  struct Case {
    std::wstring given;
    std::wstring message;
  };
  // A name without any dot is told to give an extension. ".ini" has a dot but an empty extension,
  // so it gets the message about INF and INI. For a missing file, a name with a folder follows the
  // message text, while a plain or dot-prefixed name comes before it, without the prefix.
  const Case cases[] = {
      {L"", L"文件名不能为空"},
      {L"    ", L"文件名不能为空"},
      {L"config", L"请指定文件名的扩展名"},
      {L"a.txt", L"后缀名必须为INF或者INI"},
      {L".ini", L"后缀名必须为INF或者INI"},
      {Native(L"dir.d\\file"), L"后缀名必须为INF或者INI"},
      {Native(L"Bin\\missing.ini"), L"文件不存在:" + Native(L"Bin\\missing.ini")},
      {L"nowhere.ini", L"nowhere.ini文件不存在"},
      {kDotPrefix + L"nowhere.ini", L"nowhere.ini文件不存在"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the size of 1 below counts only the message of this name.
    m_recorder.boxes.clear();
    IniProbe ini(c.given);
    EXPECT_TRUE(ini.Name().empty()) << c.given;
    ASSERT_EQ(m_recorder.boxes.size(), 1u) << c.given;
    EXPECT_EQ(m_recorder.boxes[0].text, c.message);
    EXPECT_EQ(m_recorder.boxes[0].caption, L"信息提示");
    EXPECT_EQ(m_recorder.boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(m_recorder.boxes[0].owner, nullptr);
  }
}

TEST_F(IniOpen, ThePlainNameBesideTheExecutableIsUsedByItsFullPath) {
  // A number of at most five digits from the fixture's address makes a clash with a file already
  // beside the executable unlikely.
  const std::wstring name =
      L"orv_beside_" + std::to_wstring(reinterpret_cast<std::uintptr_t>(this) % 100000) + L".ini";
  const std::filesystem::path beside = std::filesystem::path(platform::ExecutableFolder()) / name;
  WriteBytes(beside, "[config]\r\nWaitTime=7\r\n");
  IniProbe ini(name);
  EXPECT_EQ(ini.Name(), platform::ExecutableFolder() + fw::kPathSeparator + name);
  EXPECT_EQ(ini.GetInt(L"config", L"WaitTime"), 7);
  // This file lies outside the scratch folder, so the test has to remove it itself.
  std::filesystem::remove(beside);
  EXPECT_TRUE(m_recorder.boxes.empty());
}

TEST_F(IniOpen, EmptyAndDotlessNamesKeepThePreviousName) {
  IniProbe ini(Native(L"Bin\\config.ini"));
  ASSERT_EQ(ini.Name(), Native(L"Bin\\config.ini"));
  EXPECT_EQ(ini.Open(L" "), 0);
  EXPECT_EQ(ini.Open(L"config"), 0);
  EXPECT_EQ(ini.Name(), Native(L"Bin\\config.ini"));
  // Unlike a blank or dotless name, a name with a refused extension clears the stored name and so
  // closes the object.
  EXPECT_EQ(ini.Open(L"a.txt"), 0);
  EXPECT_TRUE(ini.Name().empty());
}

TEST_F(IniOpen, AClosedObjectRefusesEveryReadAndWrite) {
  IniProbe ini(L"a.txt");
  // Drops the message from the constructor, so that the four recorded below belong to the four
  // calls.
  m_recorder.boxes.clear();
  EXPECT_EQ(ini.GetInt(L"config", L"WaitTime"), 0);
  EXPECT_EQ(ini.GetString(L"config", L"WaitTime"), L"");
  EXPECT_EQ(ini.WriteString(L"config", L"WaitTime", L"9"), 0);
  EXPECT_EQ(ini.WriteInt(9, L"config", L"WaitTime"), 0);
  EXPECT_EQ(m_recorder.Texts(), std::vector<std::wstring>(4, L"请先执行Open操作"));
  EXPECT_EQ(config_test::ReadBytes(m_scratch.Path() / "a.txt"), "[config]\r\nWaitTime=6\r\n");
}

TEST_F(IniOpen, AMissingSettingsFileCostsOneMessagePerObjectAndPerAccess) {
  std::filesystem::remove(m_scratch.Path() / "Bin" / "config.ini");
  CIni ini(Native(L"Bin\\config.ini"));
  EXPECT_EQ(ini.GetString(L"WaitList", L"one"), L"");
  EXPECT_EQ(ini.GetInt(L"config", L"WaitTime"), 0);
  EXPECT_EQ(ini.WriteInt(3, L"config", L"WaitTime"), 0);
  EXPECT_EQ(
      m_recorder.Texts(),
      (std::vector<std::wstring>{L"文件不存在:" + Native(L"Bin\\config.ini"), L"请先执行Open操作",
                                 L"请先执行Open操作", L"请先执行Open操作"}));
  // A refused write must not create the file, whereas profile::WriteString does create a missing
  // one in an existing folder.
  EXPECT_FALSE(std::filesystem::exists(m_scratch.Path() / "Bin" / "config.ini"));
}

}  // namespace
