/*
 * Routes three button clicks to the test dialog's handlers, ends its run after a set number of
 * timer events, and counts recorded events by prefix.
 */
#include "gtk_test_dialog.h"

#include <algorithm>

#include "framework/message_map.h"

namespace gtktest {

BEGIN_MESSAGE_MAP(TestDialog, fwconf::ConformanceDialog)
ON_BN_CLICKED(kRadioA, &TestDialog::OnRadioA)
ON_BN_CLICKED(kRadioB, &TestDialog::OnRadioB)
ON_BN_CLICKED(kCheck, &TestDialog::OnCheckClicked)
END_MESSAGE_MAP()

void TestDialog::AfterTimer(UINT_PTR) {
  // With endAfterTimers at 0 the dialog stays open.
  if (endAfterTimers > 0 && CountEvents(*this, L"timer") >= endAfterTimers) EndDialog(IDOK);
}

// Matches beginnings, so L"custom1" also counts L"custom10:-10".
int CountEvents(const fwconf::ConformanceDialog& dialog, const std::wstring& prefix) {
  return static_cast<int>(
      std::count_if(dialog.events.begin(), dialog.events.end(),
                    [&](const std::wstring& e) { return e.starts_with(prefix); }));
}

}  // namespace gtktest
