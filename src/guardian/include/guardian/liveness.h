// How well the UI thread turns: a tick a second on the UI thread, and how late the latest
// ticks came. A frozen UI thread shows as a long delay long before the guardian acts on it.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>

namespace liveness {

using Clock = std::chrono::steady_clock;

inline constexpr std::chrono::milliseconds kTickPeriod{1000};
inline constexpr std::chrono::seconds kDelayWindow{60};

// The delays of one periodic tick: how much later than its period after the one before each
// tick came. Thread-safe: the UI thread ticks, the status reply may ask from elsewhere.
class UiDelayMeter {
 public:
  explicit UiDelayMeter(std::chrono::milliseconds period = kTickPeriod) : period_(period) {}

  void Tick(Clock::time_point now);
  // The worst delay of the ticks within kDelayWindow of `now`, counting the tick that is
  // overdue right now; 0 before the first tick.
  std::chrono::milliseconds WorstDelay(Clock::time_point now) const;

 private:
  struct Late {
    Clock::time_point at;
    std::chrono::milliseconds delay;
  };
  const std::chrono::milliseconds period_;
  mutable std::mutex mutex_;
  bool started_ = false;
  Clock::time_point last_{};
  // Only ticks that came late, with their time; the window's older ones are dropped.
  std::deque<Late> late_;
};

// The program's UI-thread tick: the worst delay of the last minute, in milliseconds (0 when
// the tick does not run).
long long WorstUiDelayLastMinute();

// The program's meter (the UI tick feeds it).
UiDelayMeter& ProgramMeter();

}  // namespace liveness
