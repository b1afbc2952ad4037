/*
 * Puts a hook in place of the real message box and checks what reaches it and that its answer
 * becomes the result of `ShowMessageBox`. Both tests put the displaced hook back at the end, since
 * their lambdas refer to local variables.
 */
#include "framework/message_box.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, HookReceivesTextCaptionAndTypeAndAnswers) {
  std::wstring text, caption;
  UINT type = 0xFFFF;
  auto previous =
      fw::SetMessageBoxHook([&](HWND, std::wstring_view t, std::wstring_view c, UINT ty) {
        text = t;
        caption = c;
        type = ty;
        return IDCANCEL;
      });
  EXPECT_EQ(fw::ShowMessageBox(nullptr, L"文件不存在:a.ini", L"信息提示", MB_OK | MB_ICONWARNING),
            IDCANCEL);
  EXPECT_EQ(text, L"文件不存在:a.ini");
  EXPECT_EQ(caption, L"信息提示");
  // `MB_OK` is zero, so only the icon flag remains of the combined type.
  EXPECT_EQ(type, static_cast<UINT>(MB_ICONWARNING));
  fw::SetMessageBoxHook(std::move(previous));
}

TEST(MessageBox, NullTextsReachTheHookAsEmpty) {
  bool called = false;
  auto previous = fw::SetMessageBoxHook([&](HWND, std::wstring_view t, std::wstring_view c, UINT) {
    called = t.empty() && c.empty();
    return IDOK;
  });
  fw::ShowMessageBox(nullptr, nullptr, nullptr, MB_OK);
  EXPECT_TRUE(called);
  fw::SetMessageBoxHook(std::move(previous));
}

}  // namespace
