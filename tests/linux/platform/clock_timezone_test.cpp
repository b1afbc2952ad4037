// The system clock breaks the time down in the local time zone (TZ).
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/clock.h"

namespace {

int UtcHour() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return utc.tm_hour;
}

int HourIn(const char* zone) {
  setenv("TZ", zone, 1);
  tzset();
  return platform::CurrentLocalHour();
}

TEST(ClockTimeZone, LocalHourFollowsTheTimeZone) {
  std::optional<std::string> saved;
  if (const char* tz = std::getenv("TZ")) saved = tz;
  int utc = -1, inUtc = -1, east5 = -1, west11 = -1;
  // Repeated if the hour turned during the readings.
  for (int attempt = 0; attempt < 3; ++attempt) {
    utc = UtcHour();
    inUtc = HourIn("UTC0");
    east5 = HourIn("ORV-5");    // five hours ahead of UTC
    west11 = HourIn("ORV+11");  // eleven hours behind
    if (UtcHour() == utc) break;
  }
  if (saved)
    setenv("TZ", saved->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  EXPECT_EQ(inUtc, utc);
  EXPECT_EQ(east5, (utc + 5) % 24);
  EXPECT_EQ(west11, (utc + 24 - 11) % 24);
}

}  // namespace
