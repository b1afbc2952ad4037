// CDlgPlay: the full-screen playback window. It owns the player and the video surface,
// opens the clip the presentation chose, turns Esc and the end of each clip into
// WM_PLAYBACK_EVENT for its owner, carries out the controller's remote commands, and, as the
// player's notify window, hands the player's wakeups back to it.
#pragma once

#include <string>

#include "framework/dialog.h"
#include "playback/av_player.h"
#include "playback/play_ctrl.h"

// To the owner (the main dialog), always sent synchronously; lParam 0.
inline constexpr UINT WM_PLAYBACK_EVENT = WM_USER + 1005;  // 2029
inline constexpr WPARAM PBE_USER_EXIT = 1;                 // the operator left playback with Esc
inline constexpr WPARAM PBE_CLIP_DONE = 2;                 // a clip ended, or a remote stop came

// The main window's part in a remote stop: the sensor sequence starts over and presence
// ends, before the clip-done event decides what plays next.
class RemoteStopTarget {
 public:
  virtual void ResetSensorSequence() = 0;

 protected:
  ~RemoteStopTarget() = default;
};

class CDlgPlay : public fw::CDialog {
 public:
  CDlgPlay();
  ~CDlgPlay() override;

  void SetCurFile(const std::wstring& path);
  // Opens m_strCurFile and plays it, showing the video surface; nothing for an empty path.
  void OpenAndPlay();

  CAVPlayer& Player() { return m_player; }
  const CPlayCtrl& PlayCtrl() const { return m_playCtrl; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnEraseBkgnd(fw::CDC* dc);
  LRESULT OnPlayerNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnPlayerWakeup(WPARAM wParam, LPARAM lParam);
  LRESULT OnRemoteCommand(WPARAM wParam, LPARAM lParam);

 private:
  void ShowSurface();
  void WriteVolume();

  CPlayCtrl m_playCtrl;
  CAVPlayer m_player;

 public:
  HWND m_hOwnerWnd = nullptr;  // receives WM_PLAYBACK_EVENT; set by the creator

 private:
  std::wstring m_strCurFile;

  DECLARE_MESSAGE_MAP()
};
