// COrvantaApp: the application object. Start-up refuses a second copy of the program,
// makes the executable's folder the current directory, starts the remote-control listener
// when the settings ask for it, and runs the main dialog; the exit step stops the listener.
#pragma once

#include "framework/app.h"

class COrvantaApp : public fw::CWinApp {
 public:
  COrvantaApp();
  ~COrvantaApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
};
