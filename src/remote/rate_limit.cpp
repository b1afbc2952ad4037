/*
 * Sliding one-second limit: refused calls are counted but take no place in the window.
 */
#include "remote/rate_limit.h"

namespace remote {

bool RateLimit::Allow(Clock::time_point now) {
  // A call exactly one second old no longer counts.
  while (!m_recent.empty() && now - m_recent.front() >= std::chrono::seconds(1)) {
    m_recent.pop_front();
  }
  if (m_recent.size() >= m_perSecond) {
    ++m_refused;
    return false;
  }
  m_recent.push_back(now);
  return true;
}

}  // namespace remote
