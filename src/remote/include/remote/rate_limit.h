// At most a number of events in any one-second window: the kiosk answers status queries, and
// must not become a tool for flooding someone else with replies.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace remote {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimit(std::size_t perSecond) : m_perSecond(perSecond) {}

  // True (and counted) when fewer than perSecond events were allowed in the second before
  // `now`; false otherwise, and the refusal is counted in Refused().
  bool Allow(Clock::time_point now);
  long long Refused() const { return m_refused; }

 private:
  std::size_t m_perSecond;
  std::deque<Clock::time_point> m_recent;  // allowed events of the last second, oldest first
  long long m_refused = 0;
};

}  // namespace remote
