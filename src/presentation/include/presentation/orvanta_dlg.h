// COrvantaDlg: the main dialog "播放器设置" — the operator's playlist editor, and the adapter
// between the windows and the presentation controller. It decides nothing about what plays:
// it turns its window messages (WM_HOTKEY, WM_TIMER, WM_PLAYBACK_EVENT, the start button, the
// playback window's reports) into PresentationController events, and carries the
// controller's requests out with window calls. The members are grouped by the file of
// src/presentation/ that implements them.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "config/settings_keys.h"
#include "config/settings_store.h"
#include "framework/dialog.h"
#include "playback/dlg_play.h"
#include "presentation/presentation_controller.h"
#include "remote/status_report.h"
#include "ui/dlg_setting.h"

// Timers of the main dialog, the controller's presentation::Timer by number.
inline constexpr UINT_PTR TIMER_PRESENCE_HOLD = 1;
inline constexpr UINT_PTR TIMER_SENSOR_WAIT = 2;
inline constexpr UINT_PTR TIMER_FAILED_CLIP = 3;  // the black pause after a clip that failed
inline constexpr UINT_PTR TIMER_DELAYED_START = 4;
inline constexpr UINT_PTR TIMER_POWER_OFF = 5;
using presentation::kFailedClipPauseMs;
using presentation::kMaxTimerSeconds;
inline UINT SecondsToTimerMs(int seconds) { return presentation::SecondsToTimerMs(seconds); }

// playlist_editor.cpp: the video file filter of the open-file dialog (one entry, its name
// and its patterns), and the file name of a path: the text after its last separator, or the
// whole path.
extern const std::wstring g_strVideoFilter;
std::wstring GetFileNameFromPath(const std::wstring& path);

class COrvantaDlg : public fw::CDialog,
                    public PlaybackWindowOwner,
                    public SettingDialogHost,
                    private presentation::PresentationRequests,
                    private presentation::PresentationClock {
  // orvanta_dlg.cpp: construction, the message map, start-up, the key filter, the end.
 public:
  // `store`: the settings owner of the program; none: the dialog has one of its own.
  explicit COrvantaDlg(settings::SettingsStore* store = nullptr, fw::CWnd* parent = nullptr);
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

  // presentation_runtime.cpp: messages into events, requests into window calls.
 public:
  // Ring selection, as the controller does it (moves the ring's index).
  std::wstring NextWaitClip();
  std::wstring NextPlayClip();
  void StartPresentation();

  // PlaybackWindowOwner: what the playback window reports.
  void OnClipFailed(LPARAM clip) override;
  void OnRemoteStop() override;
  // remote_status.cpp: the presentation's part of the status reply.
  void FillStatus(remote::KioskStatus& status, bool clipRunning) override;

 protected:
  void OnHotKey(UINT id, UINT modifiers, UINT virtualKey);
  LRESULT OnPlaybackEvent(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);

 private:
  // PresentationRequests
  presentation::ClipId Play(const std::wstring& path) override;
  void Cue(const std::vector<std::wstring>& next) override;
  void GoBlack() override;
  void ShowPlayback() override;
  void ShowDialog() override;
  void ShowMessage(const wchar_t* text) override;
  void ArmTimer(presentation::Timer timer, unsigned ms) override;
  void KillTimer(presentation::Timer timer) override;
  void PowerOff(int hour) override;  // power_off.cpp
  // PresentationClock
  std::chrono::steady_clock::time_point Now() const override;
  int LocalHour() const override;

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
  settings::SettingsStore& Settings() override;

  // The dialog's state. The presentation's part lives in the controller; the dialog's own
  // members of old (m_nPlayIndex, m_bPresence, ...) are the controller's fields, by reference.
 private:
  std::unique_ptr<settings::SettingsStore> m_ownSettings;
  settings::SettingsStore& m_settings;
  presentation::PresentationController m_controller;

 public:
  HICON m_hIcon = nullptr;
  int m_nHotKeyLeftBrace = 0;
  int m_nHotKeyEnter;
  int m_nHotKeyRightBrace = 0;
  int& m_bPresence;
  int& m_bSensorClip;
  std::wstring (&m_strPlayList)[settings::kSlotCount];
  std::wstring (&m_strWaitList)[settings::kSlotCount];
  int& m_nWaitTime;
  int m_bSocket = 0;
  int& m_nResetComSecond;
  int& m_nDelayPlay;
  CDlgPlay m_dlgPlay;
  int& m_nPlayIndex;
  int& m_nWaitIndex;
  int& m_nPowerOffHour;
  // Paths read at start-up for slots whose file was missing then (a share or stick not
  // mounted yet): written back as they were unless the operator changes the slot.
  std::wstring m_strWaitListRead[settings::kSlotCount];
  std::wstring m_strPlayListRead[settings::kSlotCount];

  DECLARE_MESSAGE_MAP()
};
