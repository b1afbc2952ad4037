#include "app/orvanta_app.h"

#include <filesystem>
#include <string>

#include "app/version.h"
#include "config/profile.h"
#include "eventlog/event_log.h"
#include "config/settings_keys.h"
#include "framework/message_box.h"
#include "framework/system.h"
#include "platform/process_paths.h"
#include "platform/single_instance.h"
#include "presentation/orvanta_dlg.h"
#include "remote/udp_control.h"
#include "resources/dialog_templates.h"

namespace {

// The main dialog's title, by which a second start finds the first.
constexpr wchar_t kMainDialogTitle[] = L"播放器设置";

}  // namespace

COrvantaApp::COrvantaApp() = default;

COrvantaApp::~COrvantaApp() = default;

BOOL COrvantaApp::InitInstance() {
  if (platform::TestAndSetInstanceFlag()) {
    if (!fw::ShowRunningInstanceWindow(kMainDialogTitle)) {
      fw::ShowMessageBox(nullptr, L"软件正在运行,请强制关闭后在运行", L"Tips",
                         MB_OK | MB_ICONEXCLAMATION);
    }
    return FALSE;
  }
  fw::InitCommonControls();

  // The settings file and the clip folders are found relative to the executable's folder,
  // whatever folder the program was started from.
  const std::wstring folder = platform::ExecutableFolder();
  if (!folder.empty()) platform::SetCurrentDir(folder);
  eventlog::Open(eventlog::DefaultLogPath());
  eventlog::Write(L"start Orvanta " ORV_VERSION_WSTRING L" in " + platform::GetCurrentDir());

  if (profile::GetInt(settings::kSectionConfig, settings::kKeyControlMode, 0,
                      settings::kConfigFilePath) == 1) {
    InitUdpSocket();
    StartUdpThread();
  }

  resources::RegisterDialogTemplates();
  {
    COrvantaDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
  }
  return FALSE;
}

int COrvantaApp::ExitInstance() {
  StopUdpControl();
  eventlog::Write(L"exit");
  eventlog::Close();
  return CWinApp::ExitInstance();
}
