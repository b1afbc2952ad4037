// win32 backend: the process entry point. The program's one CWinApp object (a global) is
// run by the window layer.
#include "framework/app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  fw::CWinApp* app = fw::AfxGetApp();
  return app != nullptr ? fw::RunApplication(*app) : 0;
}
