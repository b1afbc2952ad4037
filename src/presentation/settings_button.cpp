// COrvantaDlg: the settings button runs the advanced settings dialog and takes its timings
// back, whichever way it was closed; while open, the dialog reads the timings and the socket
// mode here and sets the mode.
#include "presentation/orvanta_dlg.h"
#include "ui/dlg_setting.h"

void COrvantaDlg::OnBnClickedSettings() {
  CDlgSetting dialog(*this);
  dialog.m_nPowerOffHour = static_cast<UINT>(m_settings.ReadPowerOffHour());
  dialog.m_nWaitTime = m_nWaitTime;
  dialog.m_nResetComSecond = m_nResetComSecond;
  dialog.m_nDelayPlay = m_nDelayPlay;
  dialog.DoModal();
  m_nWaitTime = dialog.m_nWaitTime;
  m_nResetComSecond = dialog.m_nResetComSecond;
  m_nDelayPlay = dialog.m_nDelayPlay;
}

int COrvantaDlg::CurrentWaitTime() const { return m_nWaitTime; }

int COrvantaDlg::CurrentResetComSecond() const { return m_nResetComSecond; }

int COrvantaDlg::SocketMode() const { return m_bSocket; }

void COrvantaDlg::SetSocketMode(int socket) { m_bSocket = socket; }

settings::SettingsStore& COrvantaDlg::Settings() { return m_settings; }
