#include "app/orvanta_app.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/version.h"
#include "config/settings_store.h"
#include "eventlog/event_log.h"
#include "fleet/kiosk_link.h"
#include "framework/message_box.h"
#include "framework/system.h"
#include "guardian/guarded_child.h"
#include "guardian/guardian.h"
#include "platform/computer_name.h"
#include "platform/process_paths.h"
#include "platform/single_instance.h"
#include "presentation/orvanta_dlg.h"
#include "remote/udp_control.h"
#include "resources/dialog_templates.h"

namespace {

// The main dialog's title, by which a second start finds the first.
constexpr wchar_t kMainDialogTitle[] = L"播放器设置";

// The kiosk joins its fleet's broker when the settings name one.
void StartFleetLink(const settings::SettingsStore& store) {
  using namespace settings;
  std::map<std::wstring, std::wstring> keys =
      store.ReadSection(kSectionMqtt, {kKeyMqttBroker, kKeyMqttKioskId, kKeyMqttGroup,
                                       kKeyMqttCaFile, kKeyMqttUser, kKeyMqttPasswordFile});
  fleet::MqttSection section;
  section.broker = std::move(keys[kKeyMqttBroker]);
  section.kioskId = std::move(keys[kKeyMqttKioskId]);
  section.group = std::move(keys[kKeyMqttGroup]);
  section.caFile = std::move(keys[kKeyMqttCaFile]);
  section.user = std::move(keys[kKeyMqttUser]);
  section.passwordFile = std::move(keys[kKeyMqttPasswordFile]);
  fleet::StartFleetLink(section, ORV_VERSION_STRING, platform::ComputerName());
}

}  // namespace

COrvantaApp::COrvantaApp() = default;

COrvantaApp::~COrvantaApp() = default;

std::optional<int> COrvantaApp::RunBeforeWindowSystem() {
  if (std::optional<std::wstring> reason = guardian::EnterGuardedChild()) {
    m_restartReason = std::move(*reason);
    return std::nullopt;
  }
  // Started normally: this process guards the program. Where the system cannot guard, the
  // program runs unguarded in this process.
  const std::unique_ptr<guardian::ChildHost> host = guardian::MakeSystemHost();
  if (host == nullptr) return std::nullopt;
  const int code = guardian::RunGuardian(*host);
  if (code == guardian::kNotGuarded) return std::nullopt;
  return code;
}

BOOL COrvantaApp::InitInstance() {
  if (platform::TestAndSetInstanceFlag()) {
    if (!fw::ShowRunningInstanceWindow(kMainDialogTitle)) {
      fw::ShowMessageBox(nullptr, L"软件正在运行,请强制关闭后在运行", L"Tips",
                         MB_OK | MB_ICONEXCLAMATION);
    }
    return FALSE;
  }
  guardian::AnnounceInstanceHeld();
  fw::InitCommonControls();

  // The settings file and the clip folders are found relative to the executable's folder,
  // whatever folder the program was started from.
  const std::wstring folder = platform::ExecutableFolder();
  if (!folder.empty()) platform::SetCurrentDir(folder);
  eventlog::Open(eventlog::DefaultLogPath());
  eventlog::Write(L"start Orvanta " ORV_VERSION_WSTRING L" in " + platform::GetCurrentDir());
  if (!m_restartReason.empty()) eventlog::Write(m_restartReason);
  guardian::StartUiTick();

  settings::SettingsStore store;
  const settings::RemoteSettings remote = store.ReadRemote(kRemoteControlPort);
  if (remote.controlMode == 1) {
    std::wstring failure;
    InitUdpSocket(remote.port, remote.allowFrom, &failure);
    if (!failure.empty())
      fw::ShowMessageBox(nullptr, failure.c_str(), kUdpSetupFailureCaption, MB_OK);
    StartUdpThread();
  }
  StartFleetLink(store);

  resources::RegisterDialogTemplates();
  {
    COrvantaDlg dialog(&store);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
  }
  // The operator closed the dialog: the guardian must not bring the program back, even if
  // the shutdown that follows takes longer than the hang limit.
  guardian::AnnounceDeliberateEnd();
  return FALSE;
}

int COrvantaApp::ExitInstance() {
  fleet::StopFleetLink();
  StopUdpControl();
  eventlog::Write(L"exit");
  eventlog::Close();
  return CWinApp::ExitInstance();
}
