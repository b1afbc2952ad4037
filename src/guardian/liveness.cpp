#include "guardian/liveness.h"

#include <algorithm>

namespace liveness {

void UiDelayMeter::Tick(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (started_) {
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_) - period_;
    if (delay.count() > 0) {
      // Keeps the list short: a later tick that was at least as late makes an earlier one
      // irrelevant for every window that contains both.
      while (!late_.empty() && late_.back().delay <= delay) late_.pop_back();
      late_.push_back({now, delay});
    }
  }
  started_ = true;
  last_ = now;
  while (!late_.empty() && now - late_.front().at > kDelayWindow) late_.pop_front();
}

std::chrono::milliseconds UiDelayMeter::WorstDelay(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  if (!started_) return std::chrono::milliseconds{0};
  std::chrono::milliseconds worst =
      std::max(std::chrono::milliseconds{0},
               std::chrono::duration_cast<std::chrono::milliseconds>(now - last_) - period_);
  for (const Late& late : late_) {
    if (now - late.at <= kDelayWindow) worst = std::max(worst, late.delay);
  }
  return worst;
}

UiDelayMeter& ProgramMeter() {
  static UiDelayMeter meter;
  return meter;
}

long long WorstUiDelayLastMinute() { return ProgramMeter().WorstDelay(Clock::now()).count(); }

}  // namespace liveness
