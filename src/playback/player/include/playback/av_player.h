// CAVPlayer: the media player the playback window drives. One class for every target; the
// backend is chosen at link time (orv_player_mpv on Linux, orv_player_dshow on Windows,
// orv_player_null for unit tests). All calls are made on the UI thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/types.h"

// What the player is doing. Only PS_PAUSED has a meaning for the program: while the player
// is paused the presence trigger is ignored.
enum PLAY_STATE {
  PS_IDLE = 0,       // nothing opened yet
  PS_OPENING = 1,    // a file is being opened
  PS_BUFFERING = 2,  // waiting for data
  PS_PLAYING = 3,
  PS_PAUSED = 4,
  PS_STOPPED = 5,
  PS_ENDED = 6,  // the open file played to its end; its last picture stays up
  PS_ERROR = 7   // the open file could not be played
};

// Posted to the notify window given to SetHWND, wParam PN_END_OF_MEDIA, once each time the
// open file played to its end. A file replaced or stopped before its end is no end. lParam is
// the clip the notice is about (CurrentClip() when it was posted): a notice handled after
// its clip was replaced or stopped no longer matches CurrentClip() and is stale.
constexpr UINT WM_PLAYER_NOTIFY = WM_USER + 1;
constexpr WPARAM PN_END_OF_MEDIA = 1;
// Posted the same way, once, when the open file cannot be played: it is missing, cannot be
// opened, or fails to decode before or while it plays (also when OpenFile returned false).
// Nothing more of it will show and no end notice follows.
constexpr WPARAM PN_PLAY_FAILED = 2;

namespace playback::detail {
class PlayerBackend;
}  // namespace playback::detail

class CAVPlayer {
 public:
  CAVPlayer();
  ~CAVPlayer();
  CAVPlayer(CAVPlayer&& other) noexcept;
  CAVPlayer& operator=(CAVPlayer&& other) noexcept;
  CAVPlayer(const CAVPlayer&) = delete;
  CAVPlayer& operator=(const CAVPlayer&) = delete;

  // Once, after the video window exists; false when the media library cannot start.
  bool Init();
  // Video is drawn filling the first window; end-of-media goes to the second.
  void SetHWND(HWND video, HWND notify);
  // Lets go of the windows SetHWND named, while they still exist (before the video window is
  // destroyed): the open file and the cued ones are closed, nothing is drawn or posted any
  // more. SetHWND starts the player again.
  void Close();
  // Absolute volume 0..100 (clamped). Volume and mute hold for every later file.
  void Volume(int volume);
  // Replaces whatever is open and starts playing at once (play 0: opens paused on the first
  // picture). False when the file cannot be opened. A file named by Cue is only shown and
  // run: its first picture is up at once, and the old file stops after it.
  bool OpenFile(const wchar_t* path, int play);
  // Names the files that may be opened next (the next standby clip, the clip a visitor would
  // start). Each is prepared ahead, away from the switch: opened, paused on its first picture,
  // silent and hidden, never sending a notice. Files no longer named are let go; an empty list
  // lets all go. The open file, its sound and its state are not touched. A cued file that is
  // opened stops being cued: to have it ready once more (a ring of one clip) it is named again.
  void Cue(const std::vector<std::wstring>& paths);
  // The clip that notices are about now; it changes at every OpenFile and Stop.
  LPARAM CurrentClip() const;
  // Resumes a paused file; a stopped or ended file starts again from its beginning.
  void Play();
  void Pause();
  void Stop();
  // Ten seconds forward or back within the open file.
  void SeekForward();
  void SeekBackward();
  // Ten steps up or down, within 0..100.
  void VolumeIncrease();
  void VolumeReduce();
  // The volume set, also while muted.
  int GetVolume() const;
  // 1 mutes (the volume is kept), 0 sounds again at the kept volume.
  void SetMute(int mute);
  PLAY_STATE GetPlayState() const;
  // Seconds into the open file (0 when nothing is open).
  double GetPosition() const;
  // Pictures the renderer has really drawn for the clip on screen (0 when none is on screen,
  // -1 when the media library cannot tell): standing still while the clip plays means the
  // screen is frozen.
  long long GetFramesDrawn() const;

 private:
  std::unique_ptr<playback::detail::PlayerBackend> m_backend;
};
