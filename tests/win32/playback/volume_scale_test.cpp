// The program's volume on DirectShow's hundredths-of-a-decibel scale.
#include "volume_scale.h"

#include <gtest/gtest.h>

namespace {

using playback::detail::ToDirectShowVolume;

TEST(DirectShowVolumeScale, EndsAreSilenceAndFullAndTheCurveIsCubic) {
  const struct {
    int volume;
    long expected;
  } cases[] = {
      {-5, -10000}, {0, -10000}, {1, -10000},  // -120 dB is below the scale's floor
      {10, -6000},  {50, -1806}, {90, -275},  {100, 0}, {150, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ToDirectShowVolume(c.volume), c.expected) << c.volume;
}

TEST(DirectShowVolumeScale, EveryStepUpIsLouderUntilFull) {
  for (int volume = 3; volume < 100; ++volume) {
    EXPECT_LT(ToDirectShowVolume(volume), ToDirectShowVolume(volume + 1)) << volume;
  }
}

}  // namespace
