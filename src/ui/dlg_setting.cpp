/*
 * Moves values between the controls of the advanced settings dialog, the settings store and the
 * main window behind SettingDialogHost. The message map sends each switch click to a handler that
 * stores the choice at once, while typed numbers stay in their boxes until UpdateData(TRUE) runs
 * DoDataExchange. Closing stores only the power-off hour; the other numbers remain in public
 * members for the dialog's owner to read.
 */
#include "ui/dlg_setting.h"

#include <string>

#include "config/settings_store.h"
#include "feltrask/feltrask.h"
#include "platform/process_paths.h"
#include "resources/resource.h"

// Global, so the state outlives a dialog object and carries over to the next opening.
int g_bAutoRunOn = 0;

namespace {

constexpr wchar_t kAutoRunValueName[] = L"QUENDARIVE";

}  // namespace

// C:\Play\p.exe comes back unchanged, while C:\My Play\p.exe gains a quote at each end. Pass a
// bare path, since existing quotes are not detected.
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

CDlgSetting::CDlgSetting(SettingDialogHost& host, fw::CWnd* parent)
    : CDialog(IDD_SETTING, parent), m_host(host) {}

// Serves both directions: UpdateData(FALSE) fills the boxes, UpdateData(TRUE) reads them. Each
// range check follows its own exchange so that it tests the value just read.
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
  m_nWaitTime = m_host.CurrentWaitTime();
  m_nResetComSecond = m_host.CurrentResetComSecond();
  const settings::DialogSwitches switches = m_host.Settings().ReadDialogSwitches();
  CheckDlgButton(IDC_START_PLAY, static_cast<UINT>(switches.startPlay));
  CheckDlgButton(m_host.SocketMode() != 0 ? IDC_SOCKET : IDC_STANDALONE, BST_CHECKED);
  CheckDlgButton(switches.controlMode == 0 ? IDC_MODE_NONE : IDC_MODE_CENTRAL, BST_CHECKED);
  // Must come after the members are set, or the boxes would show their old values. The delay and
  // the power-off hour are not loaded here, so they show what the members already held.
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSetting::OnBnClickedStartPlay() {
  m_host.Settings().WriteStartPlay(IsDlgButtonChecked(IDC_START_PLAY) == BST_CHECKED ? 1 : 0);
}

void CDlgSetting::OnBnClickedStandalone() {
  m_host.Settings().WriteSocket(0);
  m_host.SetSocketMode(0);
}

void CDlgSetting::OnBnClickedSocket() {
  m_host.Settings().WriteSocket(1);
  m_host.SetSocketMode(1);
}

void CDlgSetting::OnBnClickedModeNone() { m_host.Settings().WriteControlMode(0); }

void CDlgSetting::OnBnClickedModeCentral() { m_host.Settings().WriteControlMode(1); }

void CDlgSetting::OnClose() {
  // A failed check shows its message but does not stop the close; the hour is written
  // whatever the member holds then.
  UpdateData(TRUE);
  m_host.Settings().WritePowerOffHour(static_cast<int>(m_nPowerOffHour));
  CDialog::OnClose();
}

void CDlgSetting::OnBnClickedAutoRun() {
  const std::wstring command = AutoRunCommandFor(platform::LaunchPath());
  g_bAutoRunOn = g_bAutoRunOn ? 0 : 1;
  if (g_bAutoRunOn) {
    // The flag was flipped before this attempt; a failure puts it back to 0 and leaves the caption
    // alone, so the next click tries to add again.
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
