// COrvantaDlg: the main dialog "播放器设置" — the operator's playlist editor and, at the same
// time, the presentation controller deciding moment by moment which clip plays: the standby
// ring while nobody is near, the sensor ring while presence is held, the wait between them.
// The members are grouped by the file of src/presentation/ that implements them.
#pragma once

#include <string>

#include "config/settings_keys.h"
#include "framework/dialog.h"
#include "playback/dlg_play.h"
#include "ui/dlg_setting.h"

// Timers of the main dialog.
inline constexpr UINT_PTR TIMER_PRESENCE_HOLD = 1;
inline constexpr UINT_PTR TIMER_SENSOR_WAIT = 2;
inline constexpr UINT_PTR TIMER_DELAYED_START = 4;
inline constexpr UINT_PTR TIMER_POWER_OFF = 5;

// playlist_editor.cpp: the video file filter of the open-file dialog (one entry, its name
// and its patterns), and the file name of a path: the text after its last separator, or the
// whole path.
extern const std::wstring g_strVideoFilter;
std::wstring GetFileNameFromPath(const std::wstring& path);

class COrvantaDlg : public fw::CDialog, public RemoteStopTarget, public SettingDialogHost {
  // orvanta_dlg.cpp: construction, the message map, start-up, the key filter, the end.
 public:
  explicit COrvantaDlg(fw::CWnd* parent = nullptr);
  ~COrvantaDlg() override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(fw::CDataExchange* dx) override;
  void OnPaint();
  HICON OnQueryDragIcon();
  void OnDestroy();

 private:
  void RegisterHotKeys();
  void SaveSettings();

  // presentation_runtime.cpp: the rings, the presence trigger, the playback events, timers.
 public:
  // Ring selection: round-robin from the ring's index, skipping empty slots. A ring whose
  // slots are all empty yields an empty path.
  std::wstring NextWaitClip();
  std::wstring NextPlayClip();
  void StartPresentation();
  void TriggerPresence();
  // A remote stop: the sensor ring starts over and presence ends.
  void ResetSensorSequence() override;

 protected:
  void OnHotKey(UINT id, UINT modifiers, UINT virtualKey);
  LRESULT OnPlaybackEvent(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);

 private:
  bool IsPlaybackVisible();
  void PlayClip(const std::wstring& path);

  // power_off.cpp: the scheduled power-off.
  void SetUpPowerOff();
  void CheckPowerOff();

  // playlist_editor.cpp: the browse and delete buttons of the ten slots.
 protected:
  void OnBrowseSlot(UINT buttonId);
  void OnDeleteSlot(UINT buttonId);

  // settings_button.cpp: the advanced settings dialog, and the dialog's view of this one.
  void OnBnClickedSettings();

 public:
  int CurrentWaitTime() const override;
  int CurrentResetComSecond() const override;
  int SocketMode() const override;
  void SetSocketMode(int socket) override;

  // The dialog's state, shared by all of the above.
 public:
  HICON m_hIcon = nullptr;
  int m_nHotKeyLeftBrace = 0;
  int m_nHotKeyEnter;
  int m_nHotKeyRightBrace = 0;
  int m_bPresence = 0;
  int m_bSensorClip = 0;
  std::wstring m_strPlayList[settings::kSlotCount];
  std::wstring m_strWaitList[settings::kSlotCount];
  int m_nWaitTime = 20;
  int m_bSocket = 0;
  int m_nResetComSecond = 10;
  int m_nDelayPlay = 0;
  CDlgPlay m_dlgPlay;
  int m_nPlayIndex = 0;
  int m_nWaitIndex = 0;
  int m_nPowerOffHour = 0;

  DECLARE_MESSAGE_MAP()
};
