// The GTK tests' dialog: a template with one control of every kind laid out in dialog
// units, on the conformance dialog (tests/conformance) with the events of its radio
// buttons, check box and OK button recorded too.
#pragma once

#include <string>

#include "conformance_dialog.h"
#include "framework/dialog_template.h"

namespace gtktest {

using namespace fwconf::ids;

constexpr UINT kTestDialogId = 901;
constexpr UINT kPopupDialogId = 902;
constexpr int kEditText = 11;
constexpr int kEditReadOnly = 12;
constexpr int kRadioC = 23;
constexpr int kRadioD = 24;
constexpr int kLabelLines = 40;
constexpr int kLabelWrap = 41;
constexpr int kGroup = 42;

inline const fw::ControlTemplate kControls[] = {
    {kButtonGo, fw::ControlKind::PushButton, L"开始", 10, 10, 50, 14,
     BS_DEFPUSHBUTTON | WS_TABSTOP},
    {kButtonOther, fw::ControlKind::PushButton, L"其他", 70, 10, 50, 14, WS_TABSTOP},
    {kEditNumber, fw::ControlKind::Edit, L"", 10, 30, 40, 14, WS_BORDER | ES_NUMBER | WS_TABSTOP},
    {kEditText, fw::ControlKind::Edit, L"", 60, 30, 60, 14, WS_BORDER | WS_TABSTOP},
    {kEditReadOnly, fw::ControlKind::Edit, L"只读", 130, 30, 60, 14,
     WS_BORDER | ES_READONLY | WS_TABSTOP},
    {kGroup, fw::ControlKind::GroupBox, L"分组", 5, 50, 190, 38, 0},
    {kRadioA, fw::ControlKind::RadioButton, L"甲", 10, 62, 40, 10,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {kRadioB, fw::ControlKind::RadioButton, L"乙", 60, 62, 40, 10, BS_AUTORADIOBUTTON},
    {kCheck, fw::ControlKind::CheckBox, L"选项", 110, 62, 50, 10,
     BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
    {kRadioC, fw::ControlKind::RadioButton, L"丙", 10, 74, 40, 10,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {kRadioD, fw::ControlKind::RadioButton, L"丁", 60, 74, 40, 10, BS_AUTORADIOBUTTON},
    {kLabelLines, fw::ControlKind::Static, L"第一行\n第二行", 10, 92, 80, 18, WS_GROUP},
    {kLabelWrap, fw::ControlKind::Static, L"这是一段较长的说明文字，在宽度之内自动换行", 100, 92,
     90, 26, 0},
    {IDOK, fw::ControlKind::PushButton, L"确定", 80, 122, 50, 14, WS_TABSTOP},
    {IDCANCEL, fw::ControlKind::PushButton, L"取消", 140, 122, 50, 14, WS_TABSTOP},
};

inline const fw::DialogTemplate kTemplate = {
    kTestDialogId,
    L"布局测试",
    200,
    140,
    L"MS Shell Dlg",
    9,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SHELLFONT,
    0,
    kControls,
    std::size(kControls)};

// A borderless pop-up without controls, like the full-screen playback window.
inline const fw::DialogTemplate kPopupTemplate = {
    kPopupDialogId, L"", 316, 182, L"MS Shell Dlg", 8, WS_POPUP | DS_SHELLFONT, 0, nullptr, 0};

class TestDialog : public fwconf::ConformanceDialog {
 public:
  explicit TestDialog(UINT templateId = kTestDialogId, CWnd* parent = nullptr)
      : ConformanceDialog(templateId, parent) {
    exchangeHour = false;
  }

  int endAfterTimers = 0;  // EndDialog(IDOK) once this many WM_TIMER have come (0: never)

 protected:
  void OnRadioA() { events.push_back(L"radioA"); }
  void OnRadioB() { events.push_back(L"radioB"); }
  void OnCheckClicked() { events.push_back(L"check"); }
  void AfterTimer(UINT_PTR id) override;
  void OnOK() override {
    events.push_back(L"ok");
    CDialog::OnOK();
  }

  DECLARE_MESSAGE_MAP()
};

// Counts the events of one kind.
int CountEvents(const fwconf::ConformanceDialog& dialog, const std::wstring& prefix);

}  // namespace gtktest
