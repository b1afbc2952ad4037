// The system clock breaks the time down in the local time zone (the C runtime's TZ).
#include <ctime>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/clock.h"

namespace {

int UtcHour() {
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  return utc.wHour;
}

int HourIn(const wchar_t* zone) {
  _wputenv_s(L"TZ", zone);
  _tzset();
  return platform::CurrentLocalHour();
}

TEST(ClockTimeZone, LocalHourFollowsTheTimeZone) {
  int utc = -1, inUtc = -1, east5 = -1, west11 = -1;
  // Repeated if the hour turned during the readings.
  for (int attempt = 0; attempt < 3; ++attempt) {
    utc = UtcHour();
    inUtc = HourIn(L"UTC0");
    east5 = HourIn(L"ORV-5");    // five hours ahead of UTC
    west11 = HourIn(L"ORV+11");  // eleven hours behind
    if (UtcHour() == utc) break;
  }
  _wputenv_s(L"TZ", L"");
  _tzset();

  EXPECT_EQ(inUtc, utc);
  EXPECT_EQ(east5, (utc + 5) % 24);
  EXPECT_EQ(west11, (utc + 24 - 11) % 24);
}

}  // namespace
