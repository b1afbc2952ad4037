/*
 * Checks that the executable's folder and path agree, and that the current folder can be changed
 * and put back.
 */
#include "platform/process_paths.h"

#include <gtest/gtest.h>

#include "base/types.h"

namespace {

TEST(ProcessPaths, ExecutableFolderIsThePathBeforeItsLastSeparator) {
  const std::wstring exe = platform::ExecutablePath();
  ASSERT_FALSE(exe.empty());
  const std::wstring folder = platform::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(exe.substr(0, folder.size()), folder);
  // The folder comes without a trailing separator, so the separator is the very next character of
  // the path.
  EXPECT_EQ(exe[folder.size()], fw::kPathSeparator);
  EXPECT_EQ(exe.find(fw::kPathSeparator, folder.size() + 1), std::wstring::npos);
}

TEST(ProcessPaths, SetCurrentDirChangesAndRestores) {
  const std::wstring before = platform::GetCurrentDir();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(platform::SetCurrentDir(platform::ExecutableFolder()));
  EXPECT_EQ(platform::GetCurrentDir(), platform::ExecutableFolder());
  EXPECT_FALSE(platform::SetCurrentDir(before + fw::kPathSeparator + L"no such folder 目录"));
  // The current folder belongs to the whole process, so leaving it changed would affect later
  // tests.
  ASSERT_TRUE(platform::SetCurrentDir(before));
  EXPECT_EQ(platform::GetCurrentDir(), before);
}

}  // namespace
