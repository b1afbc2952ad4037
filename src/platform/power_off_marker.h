// The record the power-off recorder keeps: one line per call, appended to the file named by
// the environment variable ORV_POWER_OFF_MARKER (nothing when it is unset or empty).
#pragma once

#include <string_view>

namespace platform::detail {

void AppendMarkerLine(std::string_view line);

}  // namespace platform::detail
