/*
 * Holds the volume and mute handling that backends share: each setter changes the AudioLevel first
 * and then passes it to the backend's ApplyAudio. Constructor and destructor also keep a list of
 * live backends, from which the probe CuesReady reads.
 */
#include "player_backend.h"

#include <algorithm>
#include <vector>

#include "playback/testing/player_probe.h"

namespace playback::detail {
namespace {

// Backends alive, oldest first, for the tests' probe.
std::vector<const PlayerBackend*>& LiveBackends() {
  // Local to the function, so the list exists before the first backend registers, whatever the
  // order of static initialisation.
  static std::vector<const PlayerBackend*> backends;
  return backends;
}

}  // namespace

PlayerBackend::PlayerBackend() { LiveBackends().push_back(this); }
PlayerBackend::~PlayerBackend() { std::erase(LiveBackends(), this); }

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
  // Leaves the volume alone, so unmuting returns to it, including changes made while muted.
  m_audio.SetMuted(mute != 0);
  ApplyAudio(m_audio);
}

}  // namespace playback::detail

namespace playback::testing {

// Asks the backend created last among those still alive; without one the count is 0.
int CuesReady() {
  const auto& live = detail::LiveBackends();
  return live.empty() ? 0 : live.back()->CuesReady();
}

}  // namespace playback::testing
