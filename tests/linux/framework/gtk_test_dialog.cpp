#include "gtk_test_dialog.h"

#include <algorithm>

#include "framework/message_map.h"

namespace gtktest {

BEGIN_MESSAGE_MAP(TestDialog, fw::CDialog)
ON_BN_CLICKED(kButtonGo, &TestDialog::OnGo)
ON_BN_CLICKED(kButtonOther, &TestDialog::OnOther)
ON_BN_CLICKED(kRadioA, &TestDialog::OnRadioA)
ON_BN_CLICKED(kRadioB, &TestDialog::OnRadioB)
ON_BN_CLICKED(kCheck, &TestDialog::OnCheckClicked)
ON_WM_TIMER()
ON_WM_HOTKEY()
ON_MESSAGE(WM_TEST_CUSTOM, &TestDialog::OnCustom)
END_MESSAGE_MAP()

void TestDialog::OnTimer(UINT_PTR id) {
  events.push_back(L"timer" + std::to_wstring(id));
  if (endAfterTimers > 0 && CountEvents(*this, L"timer") >= endAfterTimers) EndDialog(IDOK);
}

int CountEvents(const TestDialog& dialog, const std::wstring& prefix) {
  return static_cast<int>(
      std::count_if(dialog.events.begin(), dialog.events.end(),
                    [&](const std::wstring& e) { return e.starts_with(prefix); }));
}

}  // namespace gtktest
