// Windows owned by a modal dialog and shown while it initialises (the playback window started
// at once) must end up above the dialog once DoModal shows it: in the window manager's order
// and on the screen itself, where Wine without a window manager raises the focused dialog.
#include <vector>

#include <gtest/gtest.h>

#include "framework/dialog.h"
#include "framework/dialog_template.h"
#include "win32_fixture.h"

namespace fwtest {
namespace {

constexpr UINT kOwnerId = 960;
constexpr UINT kOwnedId = 961;
constexpr int kOwnerEdit = 10;
constexpr COLORREF kOwnerColor = RGB(0, 160, 0);
constexpr COLORREF kLowerColor = RGB(0, 0, 255);
constexpr COLORREF kUpperColor = RGB(255, 255, 0);

// Like the main dialog: captioned, centred, the keyboard focus in an edit after initialising.
const fw::ControlTemplate kOwnerControls[] = {
    {kOwnerEdit, fw::ControlKind::Edit, L"", 7, 7, 40, 14, WS_TABSTOP},
};
const fw::DialogTemplate kOwnerTemplate = {
    kOwnerId,
    L"层次测试",
    240,
    160,
    L"MS Shell Dlg",
    9,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
    WS_EX_APPWINDOW,
    kOwnerControls,
    std::size(kOwnerControls)};
// Like the playback window: a bare pop-up, hidden when created.
const fw::DialogTemplate kOwnedTemplate = {kOwnedId, L"",      100, 60,      L"MS Shell Dlg",
                                           8,        WS_POPUP, 0,   nullptr, 0};

// A dialog that only paints its background, in one colour.
class SolidDialog : public fw::CDialog {
 public:
  SolidDialog(UINT templateId, COLORREF color) : CDialog(templateId), m_color(color) {}

 protected:
  BOOL OnEraseBkgnd(fw::CDC* dc) {
    RECT rect;
    GetClientRect(&rect);
    dc->FillSolidRect(rect, m_color);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_color;
};

BEGIN_MESSAGE_MAP(SolidDialog, fw::CDialog)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The modal dialog: shows two owned windows from OnInitDialog, the second over the first.
class OwnerDialog : public SolidDialog {
 public:
  OwnerDialog() : SolidDialog(kOwnerId, kOwnerColor) {}

  SolidDialog lower{kOwnedId, kLowerColor};
  SolidDialog upper{kOwnedId, kUpperColor};
  bool aboveInWindowOrder = false;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    RECT client;
    GetClientRect(&client);
    POINT origin{0, 0};
    ::ClientToScreen(GetSafeHwnd(), &origin);
    const int w = client.right, h = client.bottom;
    // The owned windows cover the middle of the client area and leave its edges to the dialog.
    lower.Create(kOwnedId, this);
    lower.MoveWindow(origin.x + w / 4, origin.y + h / 4, w / 2, h / 2, TRUE);
    lower.ShowWindow(SW_SHOW);
    upper.Create(kOwnedId, this);
    upper.MoveWindow(origin.x + w / 2 - 10, origin.y + h / 2 - 10, 20, 20, TRUE);
    upper.ShowWindow(SW_SHOW);
    m_ownerPoint = {origin.x + w - 6, origin.y + h - 6};
    m_lowerPoint = {origin.x + w / 4 + 6, origin.y + h / 4 + 6};
    m_upperPoint = {origin.x + w / 2, origin.y + h / 2};
    SetTimer(kSample, 20);
    SetTimer(kGiveUp, 5000);
    return TRUE;
  }

  void OnTimer(UINT_PTR id) {
    if (id == kGiveUp) {
      EndDialog(IDCANCEL);
      return;
    }
    // Reading the screen waits for the display to answer, so each sample sees all that the
    // earlier loop passes asked of it.
    const HDC screen = ::GetDC(nullptr);
    const COLORREF owner = ::GetPixel(screen, m_ownerPoint.x, m_ownerPoint.y);
    const COLORREF lowerSeen = ::GetPixel(screen, m_lowerPoint.x, m_lowerPoint.y);
    const COLORREF upperSeen = ::GetPixel(screen, m_upperPoint.x, m_upperPoint.y);
    ::ReleaseDC(nullptr, screen);
    if (owner != kOwnerColor) return;  // the dialog is not on screen yet
    const bool right = lowerSeen == kLowerColor && upperSeen == kUpperColor;
    m_steadySamples = right ? m_steadySamples + 1 : 0;
    if (m_steadySamples < 3) return;
    aboveInWindowOrder = IsAbove(upper.GetSafeHwnd(), lower.GetSafeHwnd()) &&
                         IsAbove(lower.GetSafeHwnd(), GetSafeHwnd());
    EndDialog(IDOK);
  }
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT_PTR kSample = 1;
  static constexpr UINT_PTR kGiveUp = 2;

  static bool IsAbove(HWND upperWindow, HWND lowerWindow) {
    for (HWND h = ::GetWindow(lowerWindow, GW_HWNDPREV); h != nullptr;
         h = ::GetWindow(h, GW_HWNDPREV)) {
      if (h == upperWindow) return true;
    }
    return false;
  }

  POINT m_ownerPoint{}, m_lowerPoint{}, m_upperPoint{};
  int m_steadySamples = 0;
};

BEGIN_MESSAGE_MAP(OwnerDialog, SolidDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(Win32Framework, WindowsShownWhileAModalDialogInitialisesStayAboveIt) {
  fw::RegisterDialogTemplate(kOwnerTemplate);
  fw::RegisterDialogTemplate(kOwnedTemplate);
  OwnerDialog dialog;
  // IDOK once the screen has shown both owned windows over the dialog, in their order, three
  // samples running; IDCANCEL when the dialog stayed on top of them.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.aboveInWindowOrder);
}

}  // namespace
}  // namespace fwtest
