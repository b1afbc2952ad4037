#include "player_backend.h"

namespace playback::detail {

void PlayerBackend::Volume(int volume) {
  m_audio.SetVolume(volume);
  ApplyAudio(m_audio);
}

void PlayerBackend::VolumeIncrease() {
  m_audio.Increase();
  ApplyAudio(m_audio);
}

void PlayerBackend::VolumeReduce() {
  m_audio.Reduce();
  ApplyAudio(m_audio);
}

void PlayerBackend::SetMute(int mute) {
  m_audio.SetMuted(mute != 0);
  ApplyAudio(m_audio);
}

}  // namespace playback::detail
