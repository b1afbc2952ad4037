// The computer's name, as the network knows it: what a kiosk calls itself on the fleet's
// broker unless its settings name it.
#pragma once

#include <string>

namespace platform {

// Windows: GetComputerNameW. Linux: the host name, up to its first dot. Empty on failure.
std::wstring ComputerName();

}  // namespace platform
