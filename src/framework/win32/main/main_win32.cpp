// win32 backend: the process entry point. The program's one CWinApp object (a global) is
// run by the window layer.
#include "framework/app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  fw::CWinApp* app = fw::AfxGetApp();
  if (app == nullptr) return 0;
  if (const auto code = app->RunBeforeWindowSystem()) return *code;
  return fw::RunApplication(*app);
}
