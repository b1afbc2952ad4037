// Linux: the local hour from time() and localtime_r (TZ and /etc/localtime apply).
#include <ctime>

#include "clock_system.h"

namespace platform {

int SystemLocalHour() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return -1;
  return local.tm_hour;
}

}  // namespace platform
