// The local time of day, behind a replaceable clock so tests can choose the hour.
#pragma once

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local hour, 0 to 23, or -1 when the local time cannot be determined.
  virtual int LocalHour() const = 0;
};

// The hour of the clock in use: the system's, unless a test replaced it.
int CurrentLocalHour();

// Replaces the clock (nullptr restores the system's) and returns the replacement it
// displaced (nullptr when that was the system's). The caller keeps ownership.
Clock* SetClockForTesting(Clock* clock);

}  // namespace platform
