// The inside of CAVPlayer: one implementation per media library, made by the linked
// backend's CreatePlayerBackend. Volume and mute bookkeeping is shared here; a backend only
// applies the resulting level to its library.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio_level.h"
#include "base/types.h"
#include "playback/av_player.h"

namespace playback::detail {

class PlayerBackend {
 public:
  static constexpr double kSeekStepSeconds = 10.0;

  PlayerBackend();
  virtual ~PlayerBackend();
  PlayerBackend(const PlayerBackend&) = delete;
  PlayerBackend& operator=(const PlayerBackend&) = delete;

  virtual bool Init() = 0;
  virtual void SetHWND(HWND video, HWND notify) = 0;
  virtual void Close() = 0;
  virtual bool OpenFile(const wchar_t* path, int play) = 0;
  // A backend that cannot prepare files ahead ignores cues: OpenFile works without them.
  virtual void Cue(const std::vector<std::wstring>& paths) { (void)paths; }
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual void SeekForward() { SeekBy(kSeekStepSeconds); }
  virtual void SeekBackward() { SeekBy(-kSeekStepSeconds); }
  virtual void Volume(int volume);
  virtual void VolumeIncrease();
  virtual void VolumeReduce();
  virtual void SetMute(int mute);
  int GetVolume() const { return m_audio.volume(); }
  virtual PLAY_STATE GetPlayState() const = 0;
  virtual double GetPosition() const = 0;
  // Pictures drawn for the clip on screen: 0 when none is, -1 when the library cannot tell.
  virtual long long FramesDrawn() const { return -1; }
  // For the tests' probe: cued clips paused on their first picture.
  virtual int CuesReady() const { return 0; }

  // Called by CAVPlayer before OpenFile and Stop: notices posted from then on carry the new
  // clip, those already posted the old one.
  virtual void BeginClip() { ++m_clip; }
  virtual LPARAM CurrentClip() const { return m_clip; }

 protected:
  const AudioLevel& audio() const { return m_audio; }
  // Moves the open file's position by the given seconds (negative: back).
  virtual void SeekBy(double seconds) = 0;
  // Makes the library sound at the level now set.
  virtual void ApplyAudio(const AudioLevel& level) = 0;

 private:
  AudioLevel m_audio;
  LPARAM m_clip = 0;
};

std::unique_ptr<PlayerBackend> CreatePlayerBackend();

}  // namespace playback::detail
