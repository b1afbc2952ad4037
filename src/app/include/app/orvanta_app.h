// COrvantaApp: the application object. Started normally, the process becomes the guardian
// of the program (no window): it starts the executable again as the guarded child and brings
// it back after a crash or a frozen UI thread. In the child, start-up refuses a second copy,
// makes the executable's folder the current directory, starts the remote-control listener
// when the settings ask for it, and runs the main dialog; the exit step stops the listener.
#pragma once

#include <string>

#include "framework/app.h"

class COrvantaApp : public fw::CWinApp {
 public:
  COrvantaApp();
  ~COrvantaApp() override;

  std::optional<int> RunBeforeWindowSystem() override;
  BOOL InitInstance() override;
  int ExitInstance() override;

 private:
  // Why the guardian started this process again; empty on a first start.
  std::wstring m_restartReason;
};
