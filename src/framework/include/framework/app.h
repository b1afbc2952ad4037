// CWinApp: the one application object. The backend's process entry point runs it:
// InitInstance, the message loop only when InitInstance returns TRUE, then ExitInstance.
#pragma once

#include <optional>

#include "framework/wnd.h"

namespace fw {

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Runs first, before the backend opens the window system. A process with another job than
  // the application's does it here and returns its exit code; nullopt carries on.
  virtual std::optional<int> RunBeforeWindowSystem() { return std::nullopt; }
  virtual BOOL InitInstance() { return FALSE; }
  virtual int ExitInstance() { return 0; }

  CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// Runs the application object: backend start-up, InitInstance, ExitInstance; returns the
// process exit code. The backends' entry points call it.
int RunApplication(CWinApp& app);

}  // namespace fw
