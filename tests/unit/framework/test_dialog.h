// A small dialog template and dialog class for the window-layer tests.
#pragma once

#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/dialog_template.h"

namespace fwtest {

constexpr UINT kTestDialogId = 900;
constexpr int kEditNumber = 10;
constexpr int kEditHour = 11;
constexpr int kRadioA = 20;
constexpr int kRadioB = 21;
constexpr int kCheck = 22;
constexpr int kButtonGo = 30;
constexpr int kButtonOther = 31;

// Order matters for the radio buttons: `WS_GROUP` on A opens the group, B joins it by having no
// such flag, and the flag on the check box ends it. A control placed between them can change which
// buttons exclude each other.
inline const fw::ControlTemplate kControls[] = {
    {kButtonGo, fw::ControlKind::PushButton, L"开始", 10, 10, 50, 14,
     BS_DEFPUSHBUTTON | WS_TABSTOP},
    {kEditNumber, fw::ControlKind::Edit, L"", 10, 30, 40, 14, WS_BORDER | ES_NUMBER | WS_TABSTOP},
    {kEditHour, fw::ControlKind::Edit, L"", 10, 50, 40, 14, WS_BORDER | WS_TABSTOP},
    {kRadioA, fw::ControlKind::RadioButton, L"A", 10, 70, 40, 10,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {kRadioB, fw::ControlKind::RadioButton, L"B", 60, 70, 40, 10, BS_AUTORADIOBUTTON},
    {kCheck, fw::ControlKind::CheckBox, L"C", 10, 90, 40, 10,
     BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
    {kButtonOther, fw::ControlKind::PushButton, L"其他", 60, 10, 50, 14, WS_TABSTOP},
    {fw::kIdStatic, fw::ControlKind::Static, L"说明", 10, 110, 80, 8, 0},
};

inline const fw::DialogTemplate kTemplate = {kTestDialogId,
                                             L"测试",
                                             200,
                                             130,
                                             L"MS Shell Dlg",
                                             9,
                                             WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                             0,
                                             kControls,
                                             std::size(kControls)};

// Handlers append a short text to `events`, so a test can compare both what ran and in which
// order. The two number fields start at non-zero values within their limits, which makes a
// transfer to or from the edit fields visible.
class TestDialog : public fw::CDialog {
 public:
  TestDialog() : CDialog(kTestDialogId) {}

  int m_number = 7;
  UINT m_hour = 3;
  std::vector<std::wstring> events;
  bool swallowEnter = false;

  BOOL PreTranslateMessage(MSG* msg) override {
    // With the key code set to 0 the base class no longer sees Enter, so it presses no button. The
    // message itself is still passed on.
    if (swallowEnter && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) msg->wParam = 0;
    return CDialog::PreTranslateMessage(msg);
  }

 protected:
  // Runs for both directions of the exchange. Each range check directly follows the transfer of
  // its own field, as the check applies to the control exchanged last.
  void DoDataExchange(fw::CDataExchange* dx) override {
    fw::DDX_Text(dx, kEditNumber, m_number);
    fw::DDV_MinMaxInt(dx, m_number, 0, 1000);
    fw::DDX_Text(dx, kEditHour, m_hour);
    fw::DDV_MinMaxUInt(dx, m_hour, 0, 24);
  }
  void OnGo() { events.push_back(L"go"); }
  void OnOther() { events.push_back(L"other"); }
  void OnTimer(UINT_PTR id) { events.push_back(L"timer" + std::to_wstring(id)); }
  // All three values go into the text: id 16 with modifiers 4 and key 219 gives `hotkey16:4:219`.
  void OnHotKey(UINT id, UINT modifiers, UINT vk) {
    events.push_back(L"hotkey" + std::to_wstring(id) + L":" + std::to_wstring(modifiers) + L":" +
                     std::to_wstring(vk));
  }
  LRESULT OnCustom(WPARAM w, LPARAM l) {
    events.push_back(L"custom" + std::to_wstring(w) + L":" + std::to_wstring(l));
    // The answer depends on the input, so a sender can tell a handled message from a default
    // result of 0: `w` = 1 returns 2.
    return static_cast<LRESULT>(w + 1);
  }
  void OnCancel() override {
    // Recorded first, then left to the base class, so the normal cancel handling still takes
    // place.
    events.push_back(L"cancel");
    CDialog::OnCancel();
  }

  DECLARE_MESSAGE_MAP()
};

}  // namespace fwtest
