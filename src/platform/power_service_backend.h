// The power service this build contains: the system's or the recorder (see power_off.h).
#pragma once

#include "platform/power_off.h"

namespace platform::detail {

PowerService& BuildPowerService();

}  // namespace platform::detail
