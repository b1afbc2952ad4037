// DirectShow backend: volume scale.
#include "volume_scale.h"

#include <algorithm>
#include <cmath>

namespace playback::detail {

namespace {
constexpr long kSilence = -10000;
}  // namespace

long ToDirectShowVolume(int volume) {
  if (volume <= 0) return kSilence;
  if (volume >= 100) return 0;
  // gain = (volume / 100)^3; in hundredths of a decibel: 100 * 20 * log10(gain).
  const double hundredthsOfDb = 6000.0 * std::log10(volume / 100.0);
  return std::max(kSilence, std::lround(hundredthsOfDb));
}

}  // namespace playback::detail
