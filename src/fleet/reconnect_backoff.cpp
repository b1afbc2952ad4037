/*
 * Hands out growing waits between attempts, each drawn at random between half of a base and the
 * whole base, which doubles up to a cap.
 */
#include "fleet/reconnect_backoff.h"

#include <algorithm>
#include <random>

namespace fleet {

ReconnectBackoff::ReconnectBackoff(Duration first, Duration cap, std::uint32_t seed)
    : m_first(first), m_cap(std::max(first, cap)), m_base(first), m_random(seed) {}

ReconnectBackoff::Duration ReconnectBackoff::Next() {
  const Duration base = m_base;
  // With first 2 and cap 5 the bases run 2, 4, 5, 5.
  m_base = std::min(m_cap, m_base * 2);
  std::uniform_int_distribution<long long> half(base.count() / 2, base.count());
  return Duration(half(m_random));
}

}  // namespace fleet
