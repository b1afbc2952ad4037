// Dialogs for real under Wine: controls built from the template, clicks and keys through
// the real loop and dialog manager, data exchange with real edits, Chinese texts.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dialog.h"
#include "win32_fixture.h"
#include "win32_test_dialog.h"

namespace fwtest {
namespace {

// The zeroed buffer makes a failed lookup come back as an empty string, and a name over 63
// characters would be cut.
std::wstring ClassName(HWND hwnd) {
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  return name;
}

// The cast narrows LONG_PTR to the 32 style bits, so results compare with the DWORD masks without
// a mismatch in width or sign.
DWORD Style(HWND hwnd) { return static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)); }

TEST_F(Win32Framework, ControlsAreBuiltFromTheTemplate) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  const HWND hwnd = dlg.GetSafeHwnd();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(fw::CWnd::FromHandle(hwnd), &dlg);
  EXPECT_EQ(dlg.GetWindowText(), L"窗口层测试");
  EXPECT_FALSE(dlg.IsWindowVisible());  // no WS_VISIBLE in the template
  EXPECT_EQ(dlg.events.front(), L"init");
  EXPECT_TRUE(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_TRUE(Style(hwnd) & WS_CAPTION);
  EXPECT_TRUE(Style(hwnd) & WS_MINIMIZEBOX);

  // A zero typeMask with a zero type passes for any style. The edit rows use that, because what
  // matters for them is listed in the last column.
  struct Expected {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    DWORD typeMask;  // the bits that make the control's type
    DWORD type;
    DWORD also;  // further styles that must be set
  } expected[] = {
      {kLabel, L"Static", kLabelText, SS_TYPEMASK, SS_LEFT, 0},
      {kGroup, L"Button", L"播放模式", BS_TYPEMASK, BS_GROUPBOX, 0},
      {kRadioA, L"Button", L"循环", BS_TYPEMASK, BS_AUTORADIOBUTTON, WS_GROUP | WS_TABSTOP},
      {kRadioB, L"Button", L"单次", BS_TYPEMASK, BS_AUTORADIOBUTTON, 0},
      {kCheck, L"Button", L"开机自启动", BS_TYPEMASK, BS_AUTOCHECKBOX, WS_GROUP | WS_TABSTOP},
      {kEditNumber, L"Edit", L"7", 0, 0, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP},
      {kEditHour, L"Edit", L"3", 0, 0, ES_AUTOHSCROLL | WS_TABSTOP},
      {kEditReadOnly, L"Edit", L"只读", 0, 0, ES_READONLY | ES_AUTOHSCROLL},
      {kButtonGo, L"Button", L"开始", BS_TYPEMASK, BS_DEFPUSHBUTTON, WS_TABSTOP},
      {kButtonOther, L"Button", L"其他", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP},
      {IDCANCEL, L"Button", L"取消", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP},
  };
  for (const Expected& e : expected) {
    const HWND control = ::GetDlgItem(hwnd, e.id);
    ASSERT_NE(control, nullptr) << e.id;
    // Window class names are case-insensitive, so the system may report a different spelling from
    // the one in the table.
    EXPECT_EQ(_wcsicmp(ClassName(control).c_str(), e.className), 0) << e.id;
    EXPECT_EQ(dlg.GetDlgItemText(e.id), e.text) << e.id;  // the edits: filled by DDX
    // Button types are numbers in the low four bits, not flags: BS_AUTORADIOBUTTON is 9 and shares
    // a bit with BS_DEFPUSHBUTTON, which is 1. Hence the masked value is compared for equality.
    EXPECT_EQ(Style(control) & e.typeMask, e.type) << e.id;
    // Comparing with the whole set requires every bit in it; a bare & would pass with just one of
    // them set.
    EXPECT_EQ(Style(control) & (e.also | WS_CHILD | WS_VISIBLE), e.also | WS_CHILD | WS_VISIBLE)
        << e.id;
    if (_wcsicmp(e.className, L"Edit") == 0) {
      // The edge of an edit may come from either style, so one of the two is enough.
      const bool framed = (Style(control) & WS_BORDER) ||
                          (::GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
      EXPECT_TRUE(framed) << e.id;
    }
  }
  // The unaddressed label is there too.
  const std::vector<std::wstring> statics = ChildTexts(hwnd, L"Static");
  EXPECT_NE(std::find(statics.begin(), statics.end(), L"说明：数字 0–1000，小时 0–24"),
            statics.end());
}

TEST_F(Win32Framework, TemplateUsesTheDialogFontAndDialogUnits) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  const HWND hwnd = dlg.GetSafeHwnd();
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW logFont{};
  ASSERT_GT(::GetObjectW(font, sizeof(logFont), &logFont), 0);
  // GetObject returns the face name that was asked for, not the font substituted for it, so this
  // holds wherever the name is mapped to another font.
  EXPECT_STREQ(logFont.lfFaceName, L"MS Shell Dlg");

  // Each control sits where its dialog units say, in this font's units (position and size
  // are converted separately, as the dialog manager does).
  for (const fw::ControlTemplate& c : kWinControls) {
    // GetDlgItem returns the first child with a given id, so a control without an id of its own
    // cannot be looked up this way.
    if (c.id == fw::kIdStatic) continue;
    // The last two fields carry a width and a height instead of edges, since MapDialogRect scales
    // and rounds each field by itself. With a base unit 6 pixels wide, x 7 and cx 7 both go from
    // 10.5 to 11 and end at 22, whereas converting 14 in one step would give 21.
    RECT place{c.x, c.y, c.cx, c.cy};
    ASSERT_TRUE(::MapDialogRect(hwnd, &place));
    // GetWindowRect answers in screen coordinates. Both corners are then mapped into the dialog's
    // client area, which template positions are relative to.
    RECT actual;
    ::GetWindowRect(::GetDlgItem(hwnd, c.id), &actual);
    ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, place.left) << c.id;
    EXPECT_EQ(actual.top, place.top) << c.id;
    EXPECT_EQ(actual.right - actual.left, place.right) << c.id;
    EXPECT_EQ(actual.bottom - actual.top, place.bottom) << c.id;
  }
  RECT client;
  dlg.GetClientRect(&client);
  // The template's size describes the client area without caption or frame, so it is compared with
  // the client rectangle, whose right and bottom equal its width and height.
  RECT size{0, 0, kWinTemplate.cx, kWinTemplate.cy};
  ::MapDialogRect(hwnd, &size);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
}

TEST_F(Win32Framework, VisibleTemplateShowsTheModelessDialog) {
  WinTestDialog dlg(kWinVisibleDialogId);
  ASSERT_TRUE(dlg.Create(kWinVisibleDialogId));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_TRUE(::IsWindowVisible(dlg.GetSafeHwnd()));
  EXPECT_FALSE(dlg.Create(kWinVisibleDialogId));  // once only
  EXPECT_FALSE(WinTestDialog().Create(12345));    // no such template
}

TEST_F(Win32Framework, ClicksReachTheMessageMap) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  const HWND hwnd = dlg.GetSafeHwnd();
  dlg.events.clear();
  ::SendMessageW(::GetDlgItem(hwnd, kButtonOther), BM_CLICK, 0, 0);
  ::SendMessageW(::GetDlgItem(hwnd, kButtonGo), BM_CLICK, 0, 0);
  // The same command made by hand: notification code in the high word, id in the low word, the
  // control in lParam. It accounts for the second "other" below.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kButtonOther, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, kButtonOther)));
  // The reply is wParam plus one, here 41 + 1, while the log entry keeps both parameters.
  EXPECT_EQ(dlg.SendMessage(kMsgCustom, 41, -2), 42);
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"other", L"go", L"other", L"custom41:-2"}));

  // Auto buttons change state on a click; radio buttons only within their group.
  ::SendMessageW(::GetDlgItem(hwnd, kCheck), BM_CLICK, 0, 0);
  ::SendMessageW(::GetDlgItem(hwnd, kRadioA), BM_CLICK, 0, 0);
  ::SendMessageW(::GetDlgItem(hwnd, kRadioB), BM_CLICK, 0, 0);
  // The later click on kRadioB cleared kRadioA. kCheck starts a group of its own through WS_GROUP
  // and keeps its tick.
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioA), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), static_cast<UINT>(BST_CHECKED));
  dlg.CheckRadioButton(kRadioA, kRadioB, kRadioA);
  dlg.CheckDlgButton(kCheck, BST_UNCHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioA), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), static_cast<UINT>(BST_UNCHECKED));

  // IDCANCEL is not in the class's map: the base dialog cancels, which hides a modeless one.
  dlg.ShowWindow(SW_SHOW);
  ::SendMessageW(::GetDlgItem(hwnd, IDCANCEL), BM_CLICK, 0, 0);
  EXPECT_EQ(dlg.events.back(), L"cancel");
  EXPECT_FALSE(dlg.IsWindowVisible());
  // So does the close box.
  dlg.ShowWindow(SW_SHOW);
  dlg.SendMessage(WM_CLOSE);
  EXPECT_EQ(Count(dlg.events, L"cancel"), 2);
  // Two cancels have hidden the dialog without destroying it, so the same window can be shown
  // again.
  EXPECT_NE(dlg.GetSafeHwnd(), nullptr);
}

TEST_F(Win32Framework, ChineseTextsRoundTrip) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  // Covers characters that take two wchar_t units, an empty text that must replace the one before
  // it, and a length that a small fixed buffer would cut.
  const std::wstring texts[] = {
      L"感应视频\\门厅 1.mp4",   L"播放器设置", L"音乐 🎵 与 𝄞（代理对）", L"",
      std::wstring(3000, L'长'),
  };
  for (const std::wstring& text : texts) {
    dlg.SetDlgItemText(kEditReadOnly, text.c_str());
    EXPECT_EQ(dlg.GetDlgItemText(kEditReadOnly), text);
    dlg.SetDlgItemText(kLabel, text.c_str());
    EXPECT_EQ(dlg.GetDlgItemText(kLabel), text);
    dlg.SetWindowText(text.c_str());
    EXPECT_EQ(dlg.GetWindowText(), text);
  }
  EXPECT_EQ(dlg.GetDlgItemText(4242), L"");  // no such control
}

TEST_F(Win32Framework, DialogKeysGoThroughPreTranslateAndTheDialogManager) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  dlg.ShowWindow(SW_SHOW);
  dlg.SetForegroundWindow();
  const HWND hwnd = dlg.GetSafeHwnd();
  dlg.events.clear();
  // Posts the keys instead of sending them, because only messages fetched by the loop pass through
  // PreTranslateMessage and the dialog manager.
  auto press = [&](int focusId, WPARAM key) {
    dlg.SetItemFocus(focusId);
    const HWND target = ::GetFocus();
    // The log keeps older entries, so its growth, not its last entry alone, tells whether this key
    // did anything.
    const std::size_t before = dlg.events.size();
    ::PostMessageW(target, WM_KEYDOWN, key, 0);
    ::PostMessageW(target, WM_KEYUP, key, 0xC0000000);
    ::PostMessageW(hwnd, WM_NULL, 0, 0);
    PumpPending();
    return dlg.events.size() > before ? dlg.events.back() : std::wstring(L"nothing");
  };
  EXPECT_EQ(press(kEditNumber, VK_RETURN), L"go");      // the default button
  EXPECT_EQ(press(kButtonOther, VK_RETURN), L"other");  // the focused push button
  // A button acts when Space is released, so this case depends on the key-up message as well.
  EXPECT_EQ(press(kButtonOther, VK_SPACE), L"other");   // Space presses it
  dlg.swallowEnter = true;
  EXPECT_EQ(press(kEditNumber, VK_RETURN), L"nothing");  // the override cleared the key
  // Comes last because it hides the dialog that press needs for its focus changes. With
  // swallowEnter still set, it also shows that other keys get past the override.
  EXPECT_EQ(press(kEditNumber, VK_ESCAPE), L"cancel");
  EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(Win32Framework, SetItemFocusMovesTheFocusInAShownDialog) {
  WinTestDialog dlg;
  ASSERT_TRUE(dlg.Create(kWinDialogId));
  dlg.ShowWindow(SW_SHOW);
  dlg.SetForegroundWindow();
  for (const int id : {kEditHour, kButtonOther, kEditNumber}) {
    dlg.SetItemFocus(id);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.GetSafeHwnd(), id)) << id;
  }
}

}  // namespace
}  // namespace fwtest
