// Dialogs from templates: dialog units to pixels with the dialog font's base units, the
// compact style that keeps controls at their template sizes, the kinds of controls, and
// the windows' styles.
#include "framework/gtk/dialog_units.h"
#include "framework/gtk/gtk_backend.h"
#include "framework/native_window.h"
#include "framework/system.h"
#include "gtk_fixture.h"

namespace gtktest {
namespace {

using namespace std::chrono_literals;

// Goes from the dialog's handle to the control's handle and from there to its GTK widget, so the
// tests can look at what GTK really holds.
GtkWidget* ControlWidget(HWND dialog, int id) {
  return fw::gtk::WidgetOf(fw::gtk::ControlHandle(dialog, id));
}

// Only meaningful after ShowAndLayOut: until GTK has laid the window out, a widget reports a
// placeholder allocation.
GtkAllocation AllocationOf(HWND dialog, int id) {
  GtkAllocation a{};
  gtk_widget_get_allocation(ControlWidget(dialog, id), &a);
  return a;
}

// Shown and laid out: every control has its allocation.
bool ShowAndLayOut(fw::CWnd& window) {
  // ShowWindow alone does not lay anything out here; the allocations come while the loop runs,
  // hence the pumping.
  window.ShowWindow(SW_SHOW);
  return PumpUntil([&] {
    GtkWidget* w = fw::gtk::WidgetOf(window.GetSafeHwnd());
    // A GTK widget without an allocation yet reports a width of 1, so a wider Cancel button means
    // the layout has run. The dialog must therefore have an IDCANCEL control.
    return w != nullptr && gtk_widget_get_mapped(w) &&
           AllocationOf(window.GetSafeHwnd(), IDCANCEL).width > 1;
  });
}

// Across it is du * 7 / 4 and down du * 15 / 8, with halves going up: 10 du gives 17.5, so 18, and
// 18.75, so 19; 14 du gives 24.5, so 25, and 26.25, so 26.
TEST(DialogUnits, ConvertLikeWindowsWithRounding) {
  const fw::gtk::BaseUnits base{7, 15};
  struct Case {
    int du;
    int x;
    int y;
  } cases[] = {{0, 0, 0},    {4, 7, 8},       {10, 18, 19},   {14, 25, 26},
               {50, 88, 94}, {200, 350, 375}, {140, 245, 263}};
  for (const Case& c : cases) {
    EXPECT_EQ(fw::gtk::DialogUnitsToPixelsX(c.du, base), c.x) << c.du;
    EXPECT_EQ(fw::gtk::DialogUnitsToPixelsY(c.du, base), c.y) << c.du;
  }
  // The average width is rounded from the 52 letters' width; the height is the font's.
  EXPECT_EQ(fw::gtk::BaseUnitsFromMeasure(341, 15).x, 7);
  // These two sit on either side of the rounding step: 389 / 52 is 7.48 and stays 7, while 390 /
  // 52 is exactly 7.5 and becomes 8.
  EXPECT_EQ(fw::gtk::BaseUnitsFromMeasure(389, 15).x, 7);
  EXPECT_EQ(fw::gtk::BaseUnitsFromMeasure(390, 15).x, 8);
  EXPECT_EQ(fw::gtk::BaseUnitsFromMeasure(341, 15).y, 15);
}

TEST(DialogUnits, WindowsDialogFacesMapToTheChineseFont) {
  EXPECT_EQ(fw::gtk::DialogFontFamily(L"MS Shell Dlg"), "WenQuanYi Micro Hei");
  // The lower-case spelling shows that the lookup ignores case.
  EXPECT_EQ(fw::gtk::DialogFontFamily(L"ms shell dlg 2"), "WenQuanYi Micro Hei");
  EXPECT_EQ(fw::gtk::DialogFontFamily(L"Tahoma"), "WenQuanYi Micro Hei");
  // A face outside the mapping passes through under its own name.
  EXPECT_EQ(fw::gtk::DialogFontFamily(L"DejaVu Sans"), "DejaVu Sans");
}

class Layout : public GtkBackendTest {};

// The pixel numbers in the tests below rest on these 7 x 15 units. If the font measures
// differently, this test fails along with them and points at the cause.
TEST_F(Layout, NinePointShellFontGivesSevenByFifteenBaseUnits) {
  EXPECT_EQ(fw::gtk::MeasureBaseUnits(L"MS Shell Dlg", 9).x, 7);
  EXPECT_EQ(fw::gtk::MeasureBaseUnits(L"MS Shell Dlg", 9).y, 15);
}

TEST_F(Layout, ControlsSitAtTheirTemplatePixelRectangles) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  const HWND h = dlg.GetSafeHwnd();
  ASSERT_TRUE(ShowAndLayOut(dlg));
  EXPECT_EQ(fw::gtk::DialogBaseUnitsOf(h).x, 7);
  EXPECT_EQ(fw::gtk::DialogBaseUnitsOf(h).y, 15);

  // x px = x du * 7 / 4, y px = y du * 15 / 8, rounded; entries and buttons keep their
  // 14 du = 26 px height although the theme would make them 34 px.
  struct Expected {
    int id;
    // Pixels, as GTK allocates them. For kButtonGo, 18 and 19 are 10 du across and down, 88 is 50
    // du across (87.5 rounded) and 26 is 14 du down.
    int x, y, width, height;
  } expected[] = {
      {kButtonGo, 18, 19, 88, 26},       {kButtonOther, 123, 19, 88, 26},
      {kEditNumber, 18, 56, 70, 26},     {kEditText, 105, 56, 105, 26},
      {kEditReadOnly, 228, 56, 105, 26}, {kGroup, 9, 94, 333, 71},
      {kRadioA, 18, 116, 70, 19},        {kRadioB, 105, 116, 70, 19},
      {kCheck, 193, 116, 88, 19},        {kRadioC, 18, 139, 70, 19},
      {kRadioD, 105, 139, 70, 19},       {kLabelLines, 18, 173, 140, 34},
      {kLabelWrap, 175, 173, 158, 49},   {IDOK, 140, 229, 88, 26},
      {IDCANCEL, 245, 229, 88, 26},
  };
  for (const Expected& e : expected) {
    const GtkAllocation a = AllocationOf(h, e.id);
    EXPECT_EQ(a.x, e.x) << "control " << e.id;
    EXPECT_EQ(a.y, e.y) << "control " << e.id;
    EXPECT_EQ(a.width, e.width) << "control " << e.id;
    EXPECT_EQ(a.height, e.height) << "control " << e.id;
  }
  // The client area is the template's size.
  GtkWidget* window = fw::gtk::WidgetOf(h);
  // 350 x 263 is 200 x 140 du: 200 * 7 / 4 is 350, and 140 * 15 / 8 is 262.5, rounded up.
  EXPECT_EQ(gtk_widget_get_allocated_width(window), 350);
  EXPECT_EQ(gtk_widget_get_allocated_height(window), 263);
  RECT client{};
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  dlg.GetClientRect(&client);
  EXPECT_EQ(client.right, 350);
  EXPECT_EQ(client.bottom, 263);
}

TEST_F(Layout, StaticsBreakAtNewlinesAndWrapWithinTheirWidth) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  ASSERT_TRUE(ShowAndLayOut(dlg));
  const HWND h = dlg.GetSafeHwnd();
  // The layout belongs to the label and must not be released here. It is read after ShowAndLayOut
  // because wrapping depends on the width the label was given.
  PangoLayout* lines = gtk_label_get_layout(GTK_LABEL(ControlWidget(h, kLabelLines)));
  EXPECT_EQ(pango_layout_get_line_count(lines), 2);
  PangoLayout* wrapped = gtk_label_get_layout(GTK_LABEL(ControlWidget(h, kLabelWrap)));
  EXPECT_EQ(pango_layout_get_line_count(wrapped), 2);
  int width = 0;
  pango_layout_get_pixel_size(wrapped, &width, nullptr);
  // 158 px is the width kLabelWrap gets in the rectangle test above, so no wrapped line may stick
  // out of the control.
  EXPECT_LE(width, 158);
  EXPECT_EQ(dlg.GetDlgItemText(kLabelLines), L"第一行\n第二行");
}

TEST_F(Layout, ControlKindsAndStyles) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  const HWND h = dlg.GetSafeHwnd();
  EXPECT_TRUE(GTK_IS_LABEL(ControlWidget(h, kLabelLines)));
  EXPECT_TRUE(GTK_IS_FRAME(ControlWidget(h, kGroup)));
  EXPECT_TRUE(GTK_IS_ENTRY(ControlWidget(h, kEditText)));
  // The GTK kinds nest: a radio button is also a check button, and a check button is also a
  // button. Each control is checked against its most specific kind.
  EXPECT_TRUE(GTK_IS_CHECK_BUTTON(ControlWidget(h, kCheck)));
  EXPECT_TRUE(GTK_IS_RADIO_BUTTON(ControlWidget(h, kRadioA)));
  EXPECT_TRUE(GTK_IS_BUTTON(ControlWidget(h, kButtonGo)));
  // Whether a button can become the default one is what sets these two apart; both are push
  // buttons of the same size.
  EXPECT_TRUE(gtk_widget_get_can_default(ControlWidget(h, kButtonGo)));
  EXPECT_FALSE(gtk_widget_get_can_default(ControlWidget(h, kButtonOther)));
  EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(ControlWidget(h, kEditReadOnly))));
  EXPECT_TRUE(gtk_editable_get_editable(GTK_EDITABLE(ControlWidget(h, kEditText))));
  EXPECT_EQ(dlg.GetDlgItemText(kGroup), L"分组");
  EXPECT_EQ(dlg.GetDlgItemText(kEditReadOnly), L"只读");

  GtkWindow* window = GTK_WINDOW(fw::gtk::WidgetOf(h));
  EXPECT_STREQ(gtk_window_get_title(window), "布局测试");
  EXPECT_TRUE(gtk_window_get_decorated(window));
  EXPECT_EQ(dlg.GetWindowText(), L"布局测试");
  // A later change must reach the GTK title too, not just the text the dialog reports.
  dlg.SetWindowText(L"新标题");
  EXPECT_STREQ(gtk_window_get_title(window), "新标题");
}

TEST_F(Layout, RadioGroupsRunFromEachGroupStartToTheNextAndMayHaveNoneChecked) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(kTestDialogId));
  const HWND h = dlg.GetSafeHwnd();
  // The list belongs to the radio buttons and is not freed. Finding B in it but not C or D shows
  // where the first group ends.
  GSList* groupAB = gtk_radio_button_get_group(GTK_RADIO_BUTTON(ControlWidget(h, kRadioA)));
  EXPECT_NE(g_slist_find(groupAB, ControlWidget(h, kRadioB)), nullptr);
  EXPECT_EQ(g_slist_find(groupAB, ControlWidget(h, kRadioC)), nullptr);
  EXPECT_EQ(g_slist_find(groupAB, ControlWidget(h, kRadioD)), nullptr);

  // GTK on its own makes the first button of a radio group active, but a Windows dialog starts
  // with none checked, so every state has to read unchecked here.
  for (const int id : {kRadioA, kRadioB, kRadioC, kRadioD, kCheck}) {
    EXPECT_EQ(dlg.IsDlgButtonChecked(id), BST_UNCHECKED) << id;
  }
  dlg.CheckDlgButton(kRadioA, BST_CHECKED);
  // Checks the third id and clears the others from the first id to the second. A lies outside that
  // range and keeps its check.
  dlg.CheckRadioButton(kRadioC, kRadioD, kRadioD);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioA), BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioD), BST_CHECKED);
  dlg.CheckRadioButton(kRadioA, kRadioB, kRadioB);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioA), BST_UNCHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioD), BST_CHECKED);
  // Unchecking the only checked button must leave the whole group empty; A must not take over,
  // though a plain GTK group insists on one active button.
  dlg.CheckDlgButton(kRadioB, BST_UNCHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioA), BST_UNCHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), BST_UNCHECKED);
  dlg.CheckDlgButton(kCheck, BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
  // Our own changes are not clicks.
  EXPECT_TRUE(dlg.events.empty());
}

TEST_F(Layout, PopupWithoutCaptionIsUndecoratedAndMovesToTheWholeScreen) {
  TestDialog dlg(kPopupDialogId);
  ASSERT_TRUE(dlg.Create(kPopupDialogId));
  const HWND h = dlg.GetSafeHwnd();
  EXPECT_FALSE(dlg.IsWindowVisible());  // no WS_VISIBLE in the template
  GtkWindow* window = GTK_WINDOW(fw::gtk::WidgetOf(h));
  EXPECT_FALSE(gtk_window_get_decorated(window));

  const int width = fw::GetSystemMetrics(SM_CXSCREEN);
  const int height = fw::GetSystemMetrics(SM_CYSCREEN);
  // A connection of its own to the X server, so the sizes are compared with what the server says
  // and not with the backend's own numbers.
  XConnection x;
  EXPECT_EQ(width, x.ScreenWidth());
  EXPECT_EQ(height, x.ScreenHeight());

  // The window is still hidden here, so the new size has to be remembered until it is shown as
  // well as reported at once.
  dlg.MoveWindow(0, 0, width, height, TRUE);
  RECT client{};
  dlg.GetClientRect(&client);  // at once, before GTK has laid anything out
  EXPECT_EQ(client.right, width);
  EXPECT_EQ(client.bottom, height);

  dlg.ShowWindow(SW_SHOW);
  const unsigned long xid = fw::GetNativeWindowId(h);
  ASSERT_NE(xid, 0u);
  XConnection::Geometry g{};
  // The X server and a window manager act on their own time, so the geometry is polled until the
  // window is viewable at full size. Only then does its position count.
  ASSERT_TRUE(PumpUntil([&] {
    g = x.GeometryOf(xid);
    return g.viewable && g.width == width && g.height == height;
  }));
  EXPECT_EQ(g.rootX, 0);
  EXPECT_EQ(g.rootY, 0);
}

}  // namespace
}  // namespace gtktest
