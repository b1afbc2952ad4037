/*
 * Folds phase and pause flag into one PLAY_STATE. The flag wins only while HasFile holds: a paused
 * file that is still opening reports PS_PAUSED, a stopped one PS_STOPPED.
 */
#include "playback_status.h"

namespace playback::detail {

PLAY_STATE PlaybackStatus::State() const {
  if (paused && HasFile()) return PS_PAUSED;
  switch (phase) {
    case Phase::kIdle:
      return PS_IDLE;
    case Phase::kOpening:
      return PS_OPENING;
    case Phase::kPlaying:
      return PS_PLAYING;
    case Phase::kEnded:
      return PS_ENDED;
    case Phase::kStopped:
      return PS_STOPPED;
    case Phase::kError:
      return PS_ERROR;
  }
  return PS_ERROR;
}

}  // namespace playback::detail
