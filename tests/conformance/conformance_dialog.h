// The dialog every window backend is checked with: a template with the controls our
// dialogs use, and a dialog class that records what reaches its message map. The backends'
// own tests derive their dialogs from it (with templates of their own, same control ids).
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/dialog.h"
#include "framework/dialog_template.h"

namespace fwconf {

constexpr UINT kDialogId = 900;

// The ids and messages the dialog handles; the backends' own templates use them too.
inline namespace ids {
constexpr int kEditNumber = 10;
constexpr int kEditHour = 11;
constexpr int kRadioA = 20;
constexpr int kRadioB = 21;
constexpr int kCheck = 22;
constexpr int kButtonGo = 30;
constexpr int kButtonOther = 31;
constexpr UINT kMsgCustom = WM_USER + 5;     // records, answers wParam + 1
constexpr UINT kMsgModalStep = WM_USER + 8;  // runs the dialog's modal step
}  // namespace ids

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

inline const fw::DialogTemplate kTemplate = {kDialogId,
                                             L"测试",
                                             200,
                                             130,
                                             L"MS Shell Dlg",
                                             9,
                                             WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                             0,
                                             kControls,
                                             std::size(kControls)};

class ConformanceDialog : public fw::CDialog {
 public:
  explicit ConformanceDialog(UINT templateId = kDialogId, fw::CWnd* parent = nullptr)
      : CDialog(templateId, parent) {}

  int m_number = 7;
  UINT m_hour = 3;
  bool exchangeHour = true;  // false for templates without the hour edit
  std::vector<std::wstring> events;
  std::vector<std::thread::id> handlerThreads;  // the thread of each kMsgCustom handler
  bool swallowEnter = false;      // Enter becomes key 0 before the dialog keyboard sees it
  bool filterDialogKeys = false;  // Enter, Esc and Space become key 0, as the main dialog does
  // Looked at when the dialog's WM_DESTROY comes, when set (recorded as
  // "destroy child:1 popup:0").
  fw::CWnd* watchedChild = nullptr;
  fw::CWnd* watchedPopup = nullptr;
  // Runs inside DoModal's loop once the dialog is initialised (posted by OnInitDialog).
  std::function<void(ConformanceDialog&)> modalStep;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(fw::CDataExchange* dx) override;
  void OnGo() { events.push_back(L"go"); }
  void OnOther() { events.push_back(L"other"); }
  void OnTimer(UINT_PTR id);
  // Runs after each recorded WM_TIMER.
  virtual void AfterTimer(UINT_PTR) {}
  void OnHotKey(UINT id, UINT modifiers, UINT vk);
  LRESULT OnCustom(WPARAM w, LPARAM l);
  LRESULT OnModalStep(WPARAM, LPARAM);
  void OnCancel() override;
  void OnDestroy();

  DECLARE_MESSAGE_MAP()
};

}  // namespace fwconf
