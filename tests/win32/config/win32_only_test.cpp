/*
 * Checks behaviour that needs real Win32 calls: that a handle has one owner and is closed with it,
 * and that text survives the ANSI code page.
 */
#include <memory>

#include <gtest/gtest.h>
#include <windows.h>

#include "config/file_handle.h"
#include "config/tstring.h"
#include "config_test_support.h"

namespace {

TEST(FileHandleWin32, ClosesItsHandleOnceAndMovesOwnership) {
  const HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(raw, nullptr);
  DWORD flags = 0;
  {
    _FILE::FileHandle first(reinterpret_cast<_FILE::FileHandle::Native>(raw));
    _FILE::FileHandle second(std::move(first));
    EXPECT_FALSE(first.IsValid());
    EXPECT_TRUE(second.IsValid());
    EXPECT_TRUE(GetHandleInformation(raw, &flags));
  }
  // The query fails once the handle is closed, so the second owner did close it.
  EXPECT_FALSE(GetHandleInformation(raw, &flags));
  EXPECT_FALSE(_FILE::FileHandle(0).IsValid());
  EXPECT_FALSE(_FILE::FileHandle().IsValid());
}

TEST(AnsiCodePageWin32, WesternCodePageRoundTrip) {
  // The byte expected for é below belongs to code page 1252.
  if (GetACP() != 1252) GTEST_SKIP() << "ANSI code page " << GetACP();
  config_test::MessageRecorder recorder;
  const std::unique_ptr<char[]> narrow(ToMultiByte(L"café"));
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(narrow.get(), "caf\xE9");
  EXPECT_EQ(tstring("caf\xE9"), L"café");
  EXPECT_TRUE(recorder.boxes.empty());
}

}  // namespace
