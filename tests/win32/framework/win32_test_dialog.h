// A dialog template and dialog classes for the win32 window-layer tests: every control
// kind, Chinese texts, a multi-line label, on the conformance dialog (tests/conformance)
// with hooks for the loop tests and handlers that flicker a child surface.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "conformance_dialog.h"
#include "framework/dialog_template.h"

namespace fwtest {

constexpr UINT kWinDialogId = 950;
constexpr UINT kWinVisibleDialogId = 951;
constexpr int kLabel = 40;
constexpr int kGroup = 41;
using namespace fwconf::ids;
constexpr int kEditReadOnly = 12;
constexpr int kSurfaceId = 30000;

constexpr UINT kMsgFlicker = WM_USER + 6;  // hides and shows the surface in one handler
constexpr UINT kMsgHide = WM_USER + 7;     // hides the surface

inline const wchar_t kLabelText[] = L"第一行：待机视频\n第二行：感应视频";

inline const fw::ControlTemplate kWinControls[] = {
    {kLabel, fw::ControlKind::Static, kLabelText, 7, 7, 166, 18, 0},
    {kGroup, fw::ControlKind::GroupBox, L"播放模式", 7, 28, 166, 34, 0},
    {kRadioA, fw::ControlKind::RadioButton, L"循环", 14, 42, 50, 10,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {kRadioB, fw::ControlKind::RadioButton, L"单次", 70, 42, 50, 10, BS_AUTORADIOBUTTON},
    {kCheck, fw::ControlKind::CheckBox, L"开机自启动", 7, 68, 80, 10, WS_GROUP | WS_TABSTOP},
    {kEditNumber, fw::ControlKind::Edit, L"", 7, 84, 40, 14, ES_NUMBER | WS_TABSTOP},
    {kEditHour, fw::ControlKind::Edit, L"", 55, 84, 40, 14, WS_TABSTOP},
    {kEditReadOnly, fw::ControlKind::Edit, L"只读", 103, 84, 70, 14, ES_READONLY | WS_TABSTOP},
    {kButtonGo, fw::ControlKind::PushButton, L"开始", 7, 106, 50, 14,
     BS_DEFPUSHBUTTON | WS_TABSTOP},
    {kButtonOther, fw::ControlKind::PushButton, L"其他", 65, 106, 50, 14, WS_TABSTOP},
    {IDCANCEL, fw::ControlKind::PushButton, L"取消", 123, 106, 50, 14, WS_TABSTOP},
    {fw::kIdStatic, fw::ControlKind::Static, L"说明：数字 0–1000，小时 0–24", 7, 126, 166, 8, 0},
};

inline const fw::DialogTemplate kWinTemplate = {
    kWinDialogId,
    L"窗口层测试",
    180,
    140,
    L"MS Shell Dlg",
    9,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER,
    WS_EX_APPWINDOW,
    kWinControls,
    std::size(kWinControls)};

// The same dialog, visible as soon as it is created.
inline const fw::DialogTemplate kWinVisibleTemplate = {
    kWinVisibleDialogId,
    L"可见对话框",
    180,
    140,
    L"MS Shell Dlg",
    9,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
    0,
    kWinControls,
    std::size(kWinControls)};

void RegisterWinTemplates();

// A child window like the video surface: paints its background in one colour and records
// the WM_SHOWWINDOW messages that reach it.
class SurfaceWnd : public fw::CWnd {
 public:
  COLORREF color = RGB(200, 30, 40);
  std::vector<bool> showMessages;  // wParam of each WM_SHOWWINDOW
  int erases = 0;

 protected:
  BOOL OnEraseBkgnd(fw::CDC* dc);
  LRESULT OnShowWindowMessage(WPARAM show, LPARAM);

  DECLARE_MESSAGE_MAP()
};

class WinTestDialog : public fwconf::ConformanceDialog {
 public:
  explicit WinTestDialog(UINT templateId = kWinDialogId, fw::CWnd* parent = nullptr)
      : ConformanceDialog(templateId, parent) {}

  // Ends the dialog with endResult when timer endTimer fires and endWhen() holds.
  UINT_PTR endTimer = 0;
  int endResult = 0;
  std::function<bool()> endWhen;
  std::function<void(WinTestDialog&)> onInit;
  std::function<void(WinTestDialog&, UINT_PTR)> onTimer;
  // The surface the flicker handlers act on, and what they saw half-way.
  fw::CWnd* surface = nullptr;
  BOOL visibleMidway = TRUE;
  bool nativeVisibleMidway = false;

  BOOL OnInitDialog() override;

 protected:
  void AfterTimer(UINT_PTR id) override;
  void OnDestroy();
  LRESULT OnFlicker(WPARAM, LPARAM);
  LRESULT OnHide(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()
};

// Top-level windows of the calling process's thread `thread` with the system dialog class,
// visible, other than `except`.
std::vector<HWND> VisibleDialogsOfThread(DWORD thread, HWND except = nullptr);
// The texts of a window's children of the given class ("Static", "Button", ...).
std::vector<std::wstring> ChildTexts(HWND parent, const wchar_t* className);

}  // namespace fwtest
