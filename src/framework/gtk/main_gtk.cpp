// GTK backend: the process entry point. The program's one CWinApp object exists before main.
#include <cstdio>

#include "framework/app.h"

int main() {
  fw::CWinApp* app = fw::AfxGetApp();
  if (app == nullptr) {
    std::fprintf(stderr, "Orvanta: no application object\n");
    return 1;
  }
  if (const auto code = app->RunBeforeWindowSystem()) return *code;
  return fw::RunApplication(*app);
}
