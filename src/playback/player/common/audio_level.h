// Volume and mute as the program sees them, the same for every backend: a volume of 0..100
// moved in steps of 10, and a mute switch that keeps the volume for when sound comes back.
#pragma once

namespace playback::detail {

class AudioLevel {
 public:
  static constexpr int kMaxVolume = 100;
  static constexpr int kVolumeStep = 10;

  void SetVolume(int volume);
  void Increase() { SetVolume(m_volume + kVolumeStep); }
  void Reduce() { SetVolume(m_volume - kVolumeStep); }
  void SetMuted(bool muted) { m_muted = muted; }

  int volume() const { return m_volume; }
  bool muted() const { return m_muted; }
  // What the backend should sound at: the volume, or 0 while muted.
  int audible() const { return m_muted ? 0 : m_volume; }

 private:
  int m_volume = kMaxVolume;
  bool m_muted = false;
};

}  // namespace playback::detail
