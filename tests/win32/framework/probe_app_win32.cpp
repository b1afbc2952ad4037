// A small program on the win32 entry library (wWinMain, icon resource 128), started by the
// application tests and used for the screenshot of the test dialog:
//   fw_win32_probe_app.exe window <title>  a hidden main window titled <title>; the
//                                          application loop runs until it is closed
//   fw_win32_probe_app.exe show            the test dialog, modally, until it is closed
// Exit code: 0 when the application icon was found, 3 when not, 2 for a bad command line.
#include <string>
#include <vector>

// clang-format off
#include <windows.h>  // first: <shellapi.h> builds on it
#include <shellapi.h>
// clang-format on

#include "framework/app.h"
#include "framework/system.h"
#include "win32_test_dialog.h"

namespace {

std::vector<std::wstring> Arguments() {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::wstring> args(argv, argv + count);
  ::LocalFree(argv);
  return args;
}

class ProbeApp : public fw::CWinApp {
 public:
  BOOL InitInstance() override {
    const std::vector<std::wstring> args = Arguments();
    const HICON icon = fw::LoadAppIcon();
    m_exitCode = icon != nullptr ? 0 : 3;
    if (args.size() == 3 && args[1] == L"window") {
      if (!m_window.Create(nullptr, args[2].c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           RECT{40, 40, 340, 240}, nullptr, 0)) {
        m_exitCode = 2;
        return FALSE;
      }
      m_window.SetIcon(icon, TRUE);
      m_pMainWnd = &m_window;
      return TRUE;  // the application loop runs until the main window goes
    }
    if (args.size() == 2 && args[1] == L"show") {
      fwtest::RegisterWinTemplates();
      fwtest::WinTestDialog dialog;
      m_pMainWnd = &dialog;
      dialog.onInit = [icon](fwtest::WinTestDialog& d) {
        d.SetIcon(icon, TRUE);
        d.CheckRadioButton(fwtest::kRadioA, fwtest::kRadioB, fwtest::kRadioA);
        d.CheckDlgButton(fwtest::kCheck, BST_CHECKED);
        d.SetDlgItemText(fwtest::kEditReadOnly, L"感应视频\\门厅.mp4");
        d.SetTimer(9, 120000);  // closes itself in the end
      };
      dialog.endTimer = 9;
      dialog.DoModal();
      m_pMainWnd = nullptr;
      return FALSE;
    }
    m_exitCode = 2;
    return FALSE;
  }
  int ExitInstance() override { return m_exitCode; }

 private:
  fw::CWnd m_window;
  int m_exitCode = 2;
};

ProbeApp theApp;

}  // namespace
