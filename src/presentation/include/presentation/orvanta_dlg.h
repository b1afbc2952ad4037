// COrvantaDlg: the main dialog "播放器设置" — the operator's playlist editor and, at the same
// time, the presentation controller deciding moment by moment which clip plays: the standby
// ring while nobody is near, the sensor ring while presence is held, the wait between them.
// The members are grouped by the file of src/presentation/ that implements them.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "config/settings_keys.h"
#include "framework/dialog.h"
#include "playback/dlg_play.h"
#include "remote/status_report.h"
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

// Longest timer a setting can ask for: one day. Settings outside 0..kMaxTimerSeconds are
// clamped when a timer starts, so a hand-edited value can neither hold presence for weeks
// (negative) nor wrap to a fraction of a second (huge).
inline constexpr int kMaxTimerSeconds = 86400;
UINT SecondsToTimerMs(int seconds);

class COrvantaDlg : public fw::CDialog,
                    public RemoteStopTarget,
                    public RemoteStatusSource,
                    public SettingDialogHost {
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
  // Writes the slots and timings. A failure is reported once, naming the file: with a
  // message box, or (quiet) only in the event log, for saves nobody may be asked about.
  void SaveSettings(bool quiet = false);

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
  // Names to the player the clips that can come next, without moving any index: the standby
  // clip the ring would pick and the sensor clip a trigger (or held presence) would pick.
  void CueNext();

 protected:
  void OnHotKey(UINT id, UINT modifiers, UINT virtualKey);
  LRESULT OnPlaybackEvent(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);

 private:
  bool IsPlaybackVisible();
  // Plays the clip of a ring's slot (1..5; the path empty: nothing plays).
  void PlayClip(const std::wstring& path, int slot);
  // The next clip of the standby or the sensor ring, taken and played.
  void PlayNextWaitClip();
  void PlayNextSensorClip();
  void StartSensorWait();
  void StopSensorWait();

  // power_off.cpp: the scheduled power-off.
  void SetUpPowerOff();
  void CheckPowerOff();

  // remote_status.cpp: the controller's status query.
 public:
  void FillStatus(remote::KioskStatus& status) override;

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
  // Paths read at start-up for slots whose file was missing then (a share or stick not
  // mounted yet): written back as they were unless the operator changes the slot.
  std::wstring m_strWaitListRead[settings::kSlotCount];
  std::wstring m_strPlayListRead[settings::kSlotCount];
  int m_nCurrentSlot = 0;         // the slot of the clip on screen, 0 when none
  std::wstring m_strCurrentClip;  // its path
  bool m_bSensorWait = false;     // TIMER_SENSOR_WAIT runs: the black pause
  bool m_bTriggered = false;      // a presence key came since the start
  std::chrono::steady_clock::time_point m_lastTrigger{};

  DECLARE_MESSAGE_MAP()
};
