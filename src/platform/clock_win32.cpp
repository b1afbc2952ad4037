// Windows: the local hour from the C runtime's time and local-time breakdown.
#include <time.h>

#include "clock_system.h"

namespace platform {

int SystemLocalHour() {
  const __time64_t now = _time64(nullptr);
  struct tm local {};
  if (now == -1 || _localtime64_s(&local, &now) != 0) return -1;
  return local.tm_hour;
}

}  // namespace platform
