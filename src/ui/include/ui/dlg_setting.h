// CDlgSetting: the advanced settings dialog "高级设置". The timings go back to the main
// dialog in memory when it closes; the automatic start and the two mode switches are
// written at once, one value per click; the power-off hour when it is closed with its close
// box; and its first button adds or removes the program's start-at-logon entry.
#pragma once

#include "framework/dialog.h"

// Whether this run added the start-at-logon entry (not read from the system).
extern int g_bAutoRunOn;

namespace settings {
class SettingsStore;
}  // namespace settings

// The main window's part in the settings dialog, given to it at construction: the timings
// the dialog shows when it opens, the socket mode, which the dialog's two mode buttons change
// in memory as well as in the settings file, and the owner of the settings file.
class SettingDialogHost {
 public:
  virtual int CurrentWaitTime() const = 0;
  virtual int CurrentResetComSecond() const = 0;
  virtual int SocketMode() const = 0;
  virtual void SetSocketMode(int socket) = 0;
  virtual settings::SettingsStore& Settings() = 0;

 protected:
  ~SettingDialogHost() = default;
};

class CDlgSetting : public fw::CDialog {
 public:
  explicit CDlgSetting(SettingDialogHost& host, fw::CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  int m_nWaitTime = 0;
  int m_nResetComSecond = 0;
  int m_nDelayPlay = 0;
  UINT m_nPowerOffHour = 0;

 protected:
  void DoDataExchange(fw::CDataExchange* dx) override;
  void OnBnClickedAutoRun();
  void OnBnClickedStartPlay();
  void OnBnClickedStandalone();
  void OnBnClickedSocket();
  void OnBnClickedModeNone();
  void OnBnClickedModeCentral();
  void OnClose();

 private:
  SettingDialogHost& m_host;

  DECLARE_MESSAGE_MAP()
};

// The string the start-at-logon entry runs: the executable's full path, in double quotes
// when it holds a space (unquoted, a path with spaces can start another program).
std::wstring AutoRunCommandFor(const std::wstring& executablePath);
