// Real input on our dialogs: clicks reach the message map, keys go through
// PreTranslateMessage (the emulated dialog keyboard), entries take text, and data exchange
// reads and fills real entries.
#include <X11/keysym.h>

#include "framework/detail/backend.h"
#include "framework/gtk/gtk_backend.h"
#include "gtk_fixture.h"

namespace gtktest {
namespace {

using namespace std::chrono_literals;

GtkWidget* ControlWidget(HWND dialog, int id) {
  return fw::gtk::WidgetOf(fw::gtk::ControlHandle(dialog, id));
}

class Input : public GtkBackendTest {
 protected:
  void SetUp() override {
    GtkBackendTest::SetUp();
    ASSERT_TRUE(dlg.Create(kTestDialogId));
    h = dlg.GetSafeHwnd();
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitForFocus(h));
  }
  bool WaitForEvents(std::size_t count) {
    return PumpUntil([&] { return dlg.events.size() >= count; });
  }
  TestDialog dlg;
  HWND h = nullptr;
  XConnection x;
};

TEST_F(Input, ClicksReachTheMessageMapWithTheControlsHandle) {
  x.Click(ControlWidget(h, kButtonOther));
  ASSERT_TRUE(WaitForEvents(1));
  x.Click(ControlWidget(h, kButtonGo));
  ASSERT_TRUE(WaitForEvents(2));
  x.Click(ControlWidget(h, kRadioB));
  ASSERT_TRUE(WaitForEvents(3));
  x.Click(ControlWidget(h, kCheck));
  ASSERT_TRUE(WaitForEvents(4));
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"other", L"go", L"radioB", L"check"}));
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
  // Clicking the other radio button of the group reports that one only.
  x.Click(ControlWidget(h, kRadioA));
  ASSERT_TRUE(WaitForEvents(5));
  PumpFor(50ms);
  EXPECT_EQ(dlg.events.size(), 5u);
  EXPECT_EQ(dlg.events.back(), L"radioA");
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), BST_UNCHECKED);
  // IDOK is not in the class's map: the base dialog's OK runs the data exchange and ends.
  x.Click(ControlWidget(h, IDOK));
  ASSERT_TRUE(WaitForEvents(6));
  EXPECT_EQ(dlg.events.back(), L"ok");
  EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(Input, NumberEntryTakesDigitsOnlyWhileOtherEntriesTakeAnything) {
  dlg.SetDlgItemText(kEditNumber, L"");
  dlg.SetItemFocus(kEditNumber);
  x.Type("12ab 3");
  ASSERT_TRUE(PumpUntil([&] { return dlg.GetDlgItemText(kEditNumber) == L"123"; }))
      << "entry holds " << dlg.GetDlgItemText(kEditNumber).size() << " characters";
  dlg.SetItemFocus(kEditText);
  x.Type("ab 1");
  // Space typed into an entry is a space, not a click of anything.
  ASSERT_TRUE(PumpUntil([&] { return dlg.GetDlgItemText(kEditText) == L"ab 1"; }));
  // Our own code may put anything there, as on Windows.
  dlg.SetDlgItemText(kEditNumber, L"-5x");
  EXPECT_EQ(dlg.GetDlgItemText(kEditNumber), L"-5x");
  EXPECT_TRUE(dlg.events.empty());
}

TEST_F(Input, DataExchangeFillsAndReadsRealEntries) {
  EXPECT_EQ(dlg.GetDlgItemText(kEditNumber), L"7");  // OnInitDialog filled it
  dlg.SetItemFocus(kEditNumber);
  x.Tap(XK_End);
  x.Type("5");
  ASSERT_TRUE(PumpUntil([&] { return dlg.GetDlgItemText(kEditNumber) == L"75"; }));
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_number, 75);
  dlg.SetDlgItemText(kEditNumber, L"5000");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"请输入一个介于 0 和 1000 之间的整数。");
  EXPECT_EQ(fw::detail::FocusedControlId(h), kEditNumber);
  dlg.m_number = 321;
  dlg.UpdateData(FALSE);
  EXPECT_EQ(dlg.GetDlgItemText(kEditNumber), L"321");
}

TEST_F(Input, EnterPressesTheDefaultButtonAndEscCancels) {
  dlg.SetItemFocus(kEditText);
  x.Tap(XK_Return);
  ASSERT_TRUE(WaitForEvents(1));
  EXPECT_EQ(dlg.events.back(), L"go");  // BS_DEFPUSHBUTTON
  EXPECT_EQ(dlg.GetDlgItemText(kEditText), L"");
  // Enter on a focused push button presses that one.
  dlg.SetItemFocus(kButtonOther);
  x.Tap(XK_KP_Enter);
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_EQ(dlg.events.back(), L"other");
  x.Tap(XK_Escape);
  ASSERT_TRUE(WaitForEvents(3));
  EXPECT_EQ(dlg.events.back(), L"cancel");
}

TEST_F(Input, SpacePressesTheFocusedButtonOnce) {
  dlg.SetItemFocus(kCheck);
  x.Tap(XK_space);
  ASSERT_TRUE(WaitForEvents(1));
  PumpFor(400ms);  // GTK would press it a second time when its activation delay ends
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"check"}));
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
}

TEST_F(Input, FilteredEnterEscAndSpaceTakeNoDefaultActionAtAll) {
  // The dialog replaces the three keys by 0 in PreTranslateMessage: neither our dialog
  // keyboard nor GTK's own handling may then press, cancel or type anything.
  dlg.filterDialogKeys = true;
  dlg.SetItemFocus(kButtonOther);
  x.Tap(XK_Return);
  x.Tap(XK_space);
  x.Tap(XK_Escape);
  // A click that does act, so that we know the keys before it have been handled.
  x.Click(ControlWidget(h, kButtonGo));
  ASSERT_TRUE(WaitForEvents(1));
  dlg.SetItemFocus(kEditText);
  x.Tap(XK_Return);
  x.Click(ControlWidget(h, kButtonGo));
  ASSERT_TRUE(WaitForEvents(2));
  PumpFor(400ms);  // GTK presses a button when its activation delay ends
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"go", L"go"}));
  EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST_F(Input, TabFollowsTheTemplateOrder) {
  EXPECT_EQ(fw::detail::FocusedControlId(h), kButtonGo);  // the first tab stop
  const int expected[] = {kButtonOther, kEditNumber, kEditText, kEditReadOnly};
  for (const int id : expected) {
    x.Tap(XK_Tab);
    EXPECT_TRUE(PumpUntil([&] { return fw::detail::FocusedControlId(h) == id; }))
        << "expected focus on " << id << ", have " << fw::detail::FocusedControlId(h);
  }
}

}  // namespace
}  // namespace gtktest
