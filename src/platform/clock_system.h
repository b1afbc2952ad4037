// The system's local hour, one implementation per platform.
#pragma once

namespace platform {

// The current calendar time broken down into local time: its hour 0..23, or -1 on failure.
int SystemLocalHour();

}  // namespace platform
