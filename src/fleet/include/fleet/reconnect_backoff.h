// How long a kiosk waits before it tries the broker again: doubling from `first` up to `cap`,
// each wait drawn at random from its upper half, so that a fleet that lost its broker at the
// same moment does not come back at the same moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace fleet {

class ReconnectBackoff {
 public:
  using Duration = std::chrono::milliseconds;
  ReconnectBackoff(Duration first, Duration cap, std::uint32_t seed);

  // The wait before the next try; each call after the first doubles the base, up to the cap.
  Duration Next();
  // After a connection that worked: the next wait is short again.
  void Reset() { m_base = m_first; }

 private:
  Duration m_first;
  Duration m_cap;
  Duration m_base;
  std::minstd_rand m_random;
};

}  // namespace fleet
