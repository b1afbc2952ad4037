/*
 * Clamps the volume, so a step past either end stops there: 95 raised by 10 gives 100.
 */
#include "audio_level.h"

#include <algorithm>

namespace playback::detail {

void AudioLevel::SetVolume(int volume) { m_volume = std::clamp(volume, 0, kMaxVolume); }

}  // namespace playback::detail
