// CDlgPlay: the full-screen playback window. It owns the player and the video surface,
// opens the clip the presentation chose, turns Esc and the end of each clip into
// WM_PLAYBACK_EVENT for its owner, and carries out the controller's remote commands.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "playback/av_player.h"
#include "playback/play_ctrl.h"
#include "remote/status_report.h"

// To the owner (the main dialog), always sent synchronously; lParam 0.
inline constexpr UINT WM_PLAYBACK_EVENT = WM_USER + 1005;  // 2029
inline constexpr WPARAM PBE_USER_EXIT = 1;                 // the operator left playback with Esc
inline constexpr WPARAM PBE_CLIP_DONE = 2;                 // a clip ended, or a remote stop came

namespace settings {
class SettingsStore;
}  // namespace settings

// What the playback window tells its owner (the main dialog) besides WM_PLAYBACK_EVENT; given
// at construction. All calls are made on the UI thread, synchronously.
class PlaybackWindowOwner {
 public:
  // The player could not play `clip` (the window has hidden its video surface).
  virtual void OnClipFailed(LPARAM clip) = 0;
  // A controller sent "stop": the owner decides what the screen does (GoBlack, then what
  // plays next).
  virtual void OnRemoteStop() = 0;
  // The presentation's part of a status reply. `clipRunning`: the player has a clip open that
  // is opening, buffering, playing or paused.
  virtual void FillStatus(remote::KioskStatus& status, bool clipRunning) = 0;
  // The owner of the settings file (PlayVolume is read at creation, written after remote
  // volume steps).
  virtual settings::SettingsStore& Settings() = 0;

 protected:
  ~PlaybackWindowOwner() = default;
};

// The playback window's timers.
inline constexpr UINT_PTR TIMER_VOLUME_WRITE = 1;  // PlayVolume is written at most this often
inline constexpr UINT kVolumeWriteMs = 500;
// One line of health figures in the event log every hour: whoever reads the log in the
// morning sees whether pictures kept reaching the screen overnight.
inline constexpr UINT_PTR TIMER_HEALTH_LOG = 3;
inline constexpr UINT kHealthLogMs = 60 * 60 * 1000;

class CDlgPlay : public fw::CDialog {
 public:
  explicit CDlgPlay(PlaybackWindowOwner& owner);
  ~CDlgPlay() override;

  void SetCurFile(const std::wstring& path);
  // Opens m_strCurFile and plays it, showing the video surface; nothing for an empty path.
  // Returns the clip the player's notices are about now.
  LPARAM OpenAndPlay();
  // Names the clips that may come next to the player (see CAVPlayer::Cue).
  void Cue(const std::vector<std::wstring>& next);
  // Hides the video surface and stops the player: black (a remote stop).
  void GoBlack();
  bool IsPlayerPaused() const;

  CAVPlayer& Player() { return m_player; }
  const CPlayCtrl& PlayCtrl() const { return m_playCtrl; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnEraseBkgnd(fw::CDC* dc);
  LRESULT OnPlayerNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnRemoteCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnRemoteStatus(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnDestroy();

 private:
  void ShowSurface();
  void ClipDone();
  // A volume command changed the level: written at once, then at most every kVolumeWriteMs
  // with the last level, so a flood of commands does not rewrite the settings file each time.
  void VolumeChanged();
  void WriteVolume();
  void WriteHealth();

  PlaybackWindowOwner& m_owner;
  CPlayCtrl m_playCtrl;
  CAVPlayer m_player;

 public:
  HWND m_hOwnerWnd = nullptr;  // receives WM_PLAYBACK_EVENT; set by the creator

 private:
  std::wstring m_strCurFile;
  std::chrono::steady_clock::time_point m_clipStarted{};
  bool m_volumeTimer = false;  // TIMER_VOLUME_WRITE runs
  bool m_volumeDirty = false;  // a level is waiting for the timer
  int m_nFailedClips = 0;

  DECLARE_MESSAGE_MAP()
};
