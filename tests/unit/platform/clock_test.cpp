/*
 * Checks that the local hour is read from a substituted clock when one is set, and from the system
 * otherwise.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

class FixedClock final : public platform::Clock {
 public:
  explicit FixedClock(int hour) : hour_(hour) {}
  int LocalHour() const override { return hour_; }

 private:
  int hour_;
};

TEST(Clock, CurrentLocalHourComesFromTheSubstitutedClock) {
  // -1 is no hour of the day; it shows that the substitute's value comes through unchanged.
  for (const int hour : {0, 18, 23, -1}) {
    FixedClock clock(hour);
    ASSERT_EQ(platform::SetClockForTesting(&clock), nullptr);
    EXPECT_EQ(platform::CurrentLocalHour(), hour);
    // Taken out before `clock` goes out of scope.
    EXPECT_EQ(platform::SetClockForTesting(nullptr), &clock);
  }
}

TEST(Clock, SystemClockGivesAnHourOfTheDay) {
  const int hour = platform::CurrentLocalHour();
  EXPECT_GE(hour, 0);
  EXPECT_LE(hour, 23);
}

}  // namespace
