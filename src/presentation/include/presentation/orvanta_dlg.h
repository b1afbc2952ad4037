// COrvantaDlg: the main dialog "播放器设置" — the operator's playlist editor and, at the same
// time, the presentation controller deciding moment by moment which clip plays: the standby
// ring while nobody is near, the sensor ring while presence is held, the wait between them.
#pragma once

#include <string>

#include "framework/dialog.h"
#include "playback/dlg_play.h"

// Timers of the main dialog.
inline constexpr UINT_PTR TIMER_PRESENCE_HOLD = 1;
inline constexpr UINT_PTR TIMER_SENSOR_WAIT = 2;
inline constexpr UINT_PTR TIMER_DELAYED_START = 4;
inline constexpr UINT_PTR TIMER_POWER_OFF = 5;

inline constexpr int kRingSize = 5;

// The video file filter of the open-file dialog: one entry, its name and its patterns.
extern const std::wstring g_strVideoFilter;

// The file name of a path: the text after its last separator, or the whole path.
std::wstring GetFileNameFromPath(const std::wstring& path);

class COrvantaDlg : public fw::CDialog, public RemoteStopTarget {
 public:
  explicit COrvantaDlg(fw::CWnd* parent = nullptr);
  ~COrvantaDlg() override;

  // Ring selection: round-robin from the ring's index, skipping empty slots. A ring whose
  // slots are all empty yields an empty path.
  std::wstring NextWaitClip();
  std::wstring NextPlayClip();

  void StartPresentation();
  void TriggerPresence();
  // A remote stop: the sensor ring starts over and presence ends.
  void ResetSensorSequence() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  HICON m_hIcon = nullptr;
  int m_nHotKeyLeftBrace = 0;
  int m_nHotKeyEnter;
  int m_nHotKeyRightBrace = 0;
  int m_bPresence = 0;
  int m_bSensorClip = 0;
  std::wstring m_strPlayList[kRingSize];
  std::wstring m_strWaitList[kRingSize];
  int m_nWaitTime = 20;
  int m_bSocket = 0;
  int m_nResetComSecond = 10;
  int m_nDelayPlay = 0;
  CDlgPlay m_dlgPlay;
  int m_nPlayIndex = 0;
  int m_nWaitIndex = 0;
  int m_nPowerOffHour = 0;

 protected:
  void DoDataExchange(fw::CDataExchange* dx) override;
  void OnPaint();
  HICON OnQueryDragIcon();
  void OnDestroy();
  void OnHotKey(UINT id, UINT modifiers, UINT virtualKey);
  LRESULT OnPlaybackEvent(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);

  // The playlist editor: the browse and delete buttons of the ten rows.
  void OnBrowseSlot(int buttonId);
  void OnDeleteSlot(int buttonId);
  template <int ButtonId>
  void OnBrowse() {
    OnBrowseSlot(ButtonId);
  }
  template <int ButtonId>
  void OnDelete() {
    OnDeleteSlot(ButtonId);
  }
  // The advanced settings dialog.
  void OnBnClickedSettings();

 private:
  bool IsPlaybackVisible();
  void PlayClip(const std::wstring& path);
  void RegisterHotKeys();
  void LoadSettings();
  void SaveSettings();
  void SetUpPowerOff();
  void CheckPowerOff();

  DECLARE_MESSAGE_MAP()
};
