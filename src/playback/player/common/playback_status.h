// Where the open file stands, as every backend tracks it, and the PLAY_STATE that follows.
// Pausing is kept apart from the phase: a paused file is still opening, playing or ended,
// and Play resumes it there.
#pragma once

#include "playback/av_player.h"

namespace playback::detail {

enum class Phase { kIdle, kOpening, kPlaying, kEnded, kStopped, kError };

struct PlaybackStatus {
  Phase phase = Phase::kIdle;
  bool paused = false;

  // A file is loaded or loading: pause, seek and end of media apply to it.
  bool HasFile() const {
    return phase == Phase::kOpening || phase == Phase::kPlaying || phase == Phase::kEnded;
  }
  PLAY_STATE State() const;
};

}  // namespace playback::detail
