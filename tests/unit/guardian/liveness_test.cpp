// The UI tick's delay meter on a manual clock.
#include "guardian/liveness.h"

#include <chrono>

#include <gtest/gtest.h>

namespace liveness {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

const Clock::time_point kT0 = Clock::time_point{} + 1000h;

TEST(UiDelayMeter, NothingBeforeTheFirstTickAndNothingWhenOnTime) {
  UiDelayMeter meter;
  EXPECT_EQ(meter.WorstDelay(kT0), 0ms);
  for (int i = 0; i <= 90; ++i) meter.Tick(kT0 + i * 1s);
  EXPECT_EQ(meter.WorstDelay(kT0 + 90s), 0ms);
  // Early ticks (a timer that catches up) are no delay either.
  meter.Tick(kT0 + 90s + 400ms);
  EXPECT_EQ(meter.WorstDelay(kT0 + 90s + 400ms), 0ms);
}

TEST(UiDelayMeter, TheWorstLateTickOfTheLastMinute) {
  UiDelayMeter meter;
  meter.Tick(kT0);
  meter.Tick(kT0 + 3500ms);  // 2.5 s late
  meter.Tick(kT0 + 4500ms);
  meter.Tick(kT0 + 5700ms);  // 0.2 s late
  meter.Tick(kT0 + 6700ms);
  EXPECT_EQ(meter.WorstDelay(kT0 + 6700ms), 2500ms);
  // Still within the minute at 63.5 s, gone after it; the smaller one is left until 65.7 s.
  for (int i = 1; i <= 56; ++i) meter.Tick(kT0 + 6700ms + i * 1s);
  EXPECT_EQ(meter.WorstDelay(kT0 + 63500ms), 2500ms);
  meter.Tick(kT0 + 63700ms);
  EXPECT_EQ(meter.WorstDelay(kT0 + 64000ms), 200ms);
  meter.Tick(kT0 + 64700ms);
  meter.Tick(kT0 + 65700ms);
  EXPECT_EQ(meter.WorstDelay(kT0 + 65700ms), 200ms);
  meter.Tick(kT0 + 66700ms);
  EXPECT_EQ(meter.WorstDelay(kT0 + 66700ms), 0ms);
}

TEST(UiDelayMeter, ALaterSmallerDelayOutlivesAnEarlierBiggerOne) {
  UiDelayMeter meter;
  meter.Tick(kT0);
  meter.Tick(kT0 + 6s);  // 5 s late
  meter.Tick(kT0 + 8s);  // 1 s late, 2 s after
  EXPECT_EQ(meter.WorstDelay(kT0 + 8s), 5000ms);
  for (int i = 9; i <= 66; ++i) meter.Tick(kT0 + i * 1s);
  EXPECT_EQ(meter.WorstDelay(kT0 + 66500ms), 1000ms);  // the 5 s one is older than a minute
}

TEST(UiDelayMeter, ATickOverdueNowCounts) {
  UiDelayMeter meter;
  meter.Tick(kT0);
  meter.Tick(kT0 + 1s);
  // The UI thread has not turned for 7 s: that is a 6 s delay already.
  EXPECT_EQ(meter.WorstDelay(kT0 + 8s), 6000ms);
}

}  // namespace
}  // namespace liveness
