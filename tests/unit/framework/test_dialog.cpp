/*
 * Routes button clicks, timers, hot keys and one custom message to the handlers that record them.
 */
#include "test_dialog.h"

namespace fwtest {

BEGIN_MESSAGE_MAP(TestDialog, fw::CDialog)
ON_BN_CLICKED(kButtonGo, &TestDialog::OnGo)
ON_BN_CLICKED(kButtonOther, &TestDialog::OnOther)
ON_WM_TIMER()
ON_WM_HOTKEY()
ON_MESSAGE(WM_USER + 5, &TestDialog::OnCustom)
END_MESSAGE_MAP()

}  // namespace fwtest
