// With orv_feltrask linked, the executable exports FeltraskHostMessageBox, and Feltrask's
// warning becomes one of the program's own message boxes (recorded here by the hook).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "feltrask/feltrask.h"
#include "framework/message_box.h"
#include "linux_test_support.h"

namespace {

namespace fs = std::filesystem;

struct RecordedBox {
  HWND owner;
  std::wstring text, caption;
  UINT type;
};

TEST(FeltraskHostMessage, WarningGoesThroughTheProgramsMessageBox) {
  feltrask_test::TempFolder temp;
  // Declared after the folder, so the variable is restored before the folder is deleted.
  feltrask_test::ScopedEnv xdg("XDG_CONFIG_HOME", temp.path().string());
  std::vector<RecordedBox> boxes;
  // The hook writes to a local vector through a reference, so it has to be replaced again before
  // the test returns.
  const auto previous = fw::SetMessageBoxHook(
      [&](HWND owner, std::wstring_view text, std::wstring_view caption, UINT type) {
        boxes.push_back({owner, std::wstring(text), std::wstring(caption), type});
        return IDOK;
      });

  ASSERT_TRUE(AutoRunAppilaction(L"/opt/Orvanta", L"QUENDARIVE"));
  EXPECT_TRUE(boxes.empty()) << "no box when the entry is written";

  // A directory that has the entry's file name makes writing the entry fail, which is what brings
  // up the warning.
  fs::create_directories(temp.path() / "autostart" / "Blocked.desktop");
  feltrask_test::StderrCapture captured(temp.path());
  EXPECT_FALSE(AutoRunAppilaction(L"/opt/Orvanta", L"Blocked"));
  // Stop puts the real stderr back at this point, so output from the checks below is not
  // swallowed.
  EXPECT_EQ(captured.Stop(), "") << "shown by the program, not printed";
  fw::SetMessageBoxHook(previous);

  // Ends the test unless exactly one box was recorded, since the lines below index it.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, nullptr);
  EXPECT_EQ(boxes[0].text, L"添加自启动失败\n可能是360拦截");
  EXPECT_EQ(boxes[0].caption, L"友情提示");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
}

}  // namespace
