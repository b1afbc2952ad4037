/*
 * Turns what reaches the dialog's message map into strings appended to events, which a test then
 * compares with the sequence it expects. The custom-message handler also notes the thread it ran
 * on. Data exchange, the modal step, the key filter and the check at destruction are steered by
 * public fields, so a test has to set those before the call that reads them.
 */
#include "conformance_dialog.h"

namespace fwconf {

BEGIN_MESSAGE_MAP(ConformanceDialog, fw::CDialog)
ON_BN_CLICKED(kButtonGo, &ConformanceDialog::OnGo)
ON_BN_CLICKED(kButtonOther, &ConformanceDialog::OnOther)
ON_WM_TIMER()
ON_WM_HOTKEY()
ON_MESSAGE(kMsgCustom, &ConformanceDialog::OnCustom)
ON_MESSAGE(kMsgModalStep, &ConformanceDialog::OnModalStep)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL ConformanceDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    const bool enter = msg->wParam == VK_RETURN;
    const bool dialogKey = enter || msg->wParam == VK_ESCAPE || msg->wParam == VK_SPACE;
    // Only the key code is cleared. The message still goes on to the base class, which then sees a
    // key-down for key 0.
    if ((swallowEnter && enter) || (filterDialogKeys && dialogKey)) msg->wParam = 0;
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL ConformanceDialog::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  // Posting rather than calling lets initialisation finish first. A modeless dialog skips the step
  // even when modalStep is set.
  if (IsModal() && modalStep) PostMessage(kMsgModalStep);
  return result;
}

void ConformanceDialog::DoDataExchange(fw::CDataExchange* dx) {
  fw::DDX_Text(dx, kEditNumber, m_number);
  fw::DDV_MinMaxInt(dx, m_number, 0, 1000);
  if (!exchangeHour) return;
  fw::DDX_Text(dx, kEditHour, m_hour);
  fw::DDV_MinMaxUInt(dx, m_hour, 0, 24);
}

void ConformanceDialog::OnTimer(UINT_PTR id) {
  events.push_back(L"timer" + std::to_wstring(id));
  AfterTimer(id);
}

void ConformanceDialog::OnHotKey(UINT id, UINT modifiers, UINT vk) {
  events.push_back(L"hotkey" + std::to_wstring(id) + L":" + std::to_wstring(modifiers) + L":" +
                   std::to_wstring(vk));
}

LRESULT ConformanceDialog::OnCustom(WPARAM w, LPARAM l) {
  events.push_back(L"custom" + std::to_wstring(w) + L":" + std::to_wstring(l));
  handlerThreads.push_back(std::this_thread::get_id());
  return static_cast<LRESULT>(w + 1);
}

LRESULT ConformanceDialog::OnModalStep(WPARAM, LPARAM) {
  if (modalStep) modalStep(*this);
  return 0;
}

void ConformanceDialog::OnCancel() {
  events.push_back(L"cancel");
  CDialog::OnCancel();
}

void ConformanceDialog::OnDestroy() {
  auto alive = [](const fw::CWnd* w) { return w != nullptr && w->GetSafeHwnd() != nullptr; };
  // With neither pointer set nothing is recorded, so event lists of other tests gain no destroy
  // entry.
  if (watchedChild != nullptr || watchedPopup != nullptr)
    events.push_back(std::wstring(L"destroy child:") + (alive(watchedChild) ? L"1" : L"0") +
                     L" popup:" + (alive(watchedPopup) ? L"1" : L"0"));
  CDialog::OnDestroy();
}

}  // namespace fwconf
