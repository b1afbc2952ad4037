#include "ui/dlg_setting.h"

#include <string>

#include "config/ini.h"
#include "config/profile.h"
#include "config/settings_keys.h"
#include "feltrask/feltrask.h"
#include "framework/app.h"
#include "platform/process_paths.h"
#include "resources/resource.h"

int g_bAutoRunOn = 0;

namespace {

constexpr wchar_t kAutoRunValueName[] = L"QUENDARIVE";

SettingDialogHost* MainDialog() { return dynamic_cast<SettingDialogHost*>(fw::AfxGetMainWnd()); }

void WriteConfigInt(int value, const wchar_t* key) {
  CIni ini(settings::kConfigFilePath);
  ini.WriteInt(value, settings::kSectionConfig, key);
}

}  // namespace

std::wstring AutoRunCommandFor(const std::wstring& executablePath) {
  if (executablePath.find(L' ') == std::wstring::npos) return executablePath;
  return L"\"" + executablePath + L"\"";
}

BEGIN_MESSAGE_MAP(CDlgSetting, fw::CDialog)
ON_BN_CLICKED(IDC_AUTORUN, &CDlgSetting::OnBnClickedAutoRun)
ON_BN_CLICKED(IDC_START_PLAY, &CDlgSetting::OnBnClickedStartPlay)
ON_BN_CLICKED(IDC_STANDALONE, &CDlgSetting::OnBnClickedStandalone)
ON_BN_CLICKED(IDC_SOCKET, &CDlgSetting::OnBnClickedSocket)
ON_BN_CLICKED(IDC_MODE_NONE, &CDlgSetting::OnBnClickedModeNone)
ON_BN_CLICKED(IDC_MODE_CENTRAL, &CDlgSetting::OnBnClickedModeCentral)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgSetting::CDlgSetting(fw::CWnd* parent) : CDialog(IDD_SETTING, parent) {}

void CDlgSetting::DoDataExchange(fw::CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  fw::DDX_Text(dx, IDC_WAIT_TIME, m_nWaitTime);
  fw::DDV_MinMaxInt(dx, m_nWaitTime, 0, 1000);
  fw::DDX_Text(dx, IDC_RESET_COM_SECOND, m_nResetComSecond);
  fw::DDV_MinMaxInt(dx, m_nResetComSecond, 0, 30);
  fw::DDX_Text(dx, IDC_DELAY_PLAY, m_nDelayPlay);
  fw::DDV_MinMaxInt(dx, m_nDelayPlay, 0, 300);
  fw::DDX_Text(dx, IDC_POWER_OFF_HOUR, m_nPowerOffHour);
  fw::DDV_MinMaxUInt(dx, m_nPowerOffHour, 0, 24);
}

BOOL CDlgSetting::OnInitDialog() {
  CDialog::OnInitDialog();
  SettingDialogHost* main = MainDialog();
  if (main != nullptr) {
    m_nWaitTime = main->CurrentWaitTime();
    m_nResetComSecond = main->CurrentResetComSecond();
  }
  CIni ini(settings::kConfigFilePath);
  CheckDlgButton(IDC_START_PLAY,
                 static_cast<UINT>(ini.GetInt(settings::kSectionConfig, settings::kKeyStartPlay)));
  CheckDlgButton(main != nullptr && main->SocketMode() != 0 ? IDC_SOCKET : IDC_STANDALONE,
                 BST_CHECKED);
  CheckDlgButton(ini.GetInt(settings::kSectionConfig, settings::kKeyControlMode) == 0
                     ? IDC_MODE_NONE
                     : IDC_MODE_CENTRAL,
                 BST_CHECKED);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSetting::OnBnClickedStartPlay() {
  WriteConfigInt(IsDlgButtonChecked(IDC_START_PLAY) == BST_CHECKED ? 1 : 0,
                 settings::kKeyStartPlay);
}

void CDlgSetting::OnBnClickedStandalone() {
  WriteConfigInt(0, settings::kKeySocket);
  if (SettingDialogHost* main = MainDialog()) main->SetSocketMode(0);
}

void CDlgSetting::OnBnClickedSocket() {
  WriteConfigInt(1, settings::kKeySocket);
  if (SettingDialogHost* main = MainDialog()) main->SetSocketMode(1);
}

void CDlgSetting::OnBnClickedModeNone() { WriteConfigInt(0, settings::kKeyControlMode); }

void CDlgSetting::OnBnClickedModeCentral() { WriteConfigInt(1, settings::kKeyControlMode); }

void CDlgSetting::OnClose() {
  // A failed check shows its message but does not stop the close; the hour is written
  // whatever the member holds then.
  UpdateData(TRUE);
  profile::WriteString(settings::kSectionConfig, settings::kKeyPowerOffHour,
                       std::to_wstring(static_cast<int>(m_nPowerOffHour)),
                       settings::kConfigFilePath);
  CDialog::OnClose();
}

void CDlgSetting::OnBnClickedAutoRun() {
  const std::wstring command = AutoRunCommandFor(platform::LaunchPath());
  g_bAutoRunOn = g_bAutoRunOn ? 0 : 1;
  if (g_bAutoRunOn) {
    if (AutoRunAppilaction(command.c_str(), kAutoRunValueName)) {
      MessageBox(L"开机启动", L"Tips", MB_OK | MB_ICONWARNING);
      SetDlgItemText(IDC_AUTORUN, L"取消启动");
    } else {
      g_bAutoRunOn = 0;
    }
  } else {
    CancelAutoRunApplication(kAutoRunValueName);
    MessageBox(L"取消启动", L"Tips", MB_OK | MB_ICONWARNING);
    SetDlgItemText(IDC_AUTORUN, L"开机启动");
  }
}
