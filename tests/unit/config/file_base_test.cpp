/*
 * Checks the file-name side of CFileBase: storing a name, cutting out its extension, matching that
 * extension and asking whether the file exists. The tests go through a small subclass and change
 * the name with SetFileName, so one object can take several names in turn. Only the last test
 * touches the disk, inside a scratch folder.
 */
#include "config/file_base.h"

#include <gtest/gtest.h>

#include "config_test_support.h"

namespace {

using config_test::Native;
using config_test::ScratchFolder;
using config_test::WriteBytes;

class FileBaseProbe : public _FILE::CFileBase {
 public:
  const tstring& Name() const { return m_strFileName; }
  bool HasHandle() const { return m_hFile.IsValid(); }
};

TEST(FileBase, StartsWithoutNameOrHandleAndSetFileNameReturnsThePrevious) {
  FileBaseProbe file;
  EXPECT_TRUE(file.Name().empty());
  EXPECT_FALSE(file.HasHandle());
  EXPECT_EQ(file.SetFileName(L"a.ini"), L"");
  EXPECT_EQ(file.SetFileName(L"b.inf"), L"a.ini");
  EXPECT_EQ(file.Name(), L"b.inf");
}

TEST(FileBase, ExtensionIsTheTextAfterTheLastDotUnlessThatDotLeads) {
  struct Case {
    const wchar_t* name;
    const wchar_t* ext;
  };
  const Case cases[] = {
      {L"config.ini", L"ini"},
      {L"a.b.INF", L"INF"},
      {L"noext", L""},
      {L".ini", L""},
      {L"trailing.", L""},
      {L"..ini", L"ini"},
      {L"dir.d\\file", L"d\\file"},
  };
  // In "..ini" the last dot is at index 1, so it does not lead and the extension is "ini". Folder
  // separators play no part in the search, which is why "dir.d\file" gives "d\file".
  for (const Case& c : cases) {
    FileBaseProbe file;
    file.SetFileName(c.name);
    EXPECT_EQ(file.GetFileExt(), c.ext) << c.name;
  }
}

TEST(FileBase, ExtensionTestMatchesAllUpperOrAllLowerGivenText) {
  FileBaseProbe file;
  file.SetFileName(L"x.Ini");
  EXPECT_TRUE(file.IsFileExt(L"INI"));
  EXPECT_TRUE(file.IsFileExt(L"ini"));
  // The given text must be in a single case, so even the exact spelling "Ini" does not match.
  EXPECT_FALSE(file.IsFileExt(L"Ini"));
  EXPECT_FALSE(file.IsFileExt(L"INF"));
  file.SetFileName(L"x.ini.txt");
  EXPECT_FALSE(file.IsFileExt(L"INI"));
}

TEST(FileBase, FileExistsTakesRelativeNamesAgainstTheCurrentDirectory) {
  ScratchFolder scratch;
  WriteBytes(scratch.Path() / "Bin" / "here.ini", "[s]\n");
  FileBaseProbe file;
  file.SetFileName(Native(L"Bin\\here.ini").c_str());
  EXPECT_TRUE(file.FileExists());
  file.SetFileName(Native(L"Bin\\absent.ini").c_str());
  EXPECT_FALSE(file.FileExists());
  file.SetFileName((scratch.Path() / "Bin" / "here.ini").wstring().c_str());
  EXPECT_TRUE(file.FileExists());
  file.SetFileName(L"");
  EXPECT_FALSE(file.FileExists());
}

}  // namespace
