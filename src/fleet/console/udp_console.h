// orvanta-fleet without a broker: status queries and commands by datagram on one LAN.
#pragma once

#include "console_options.h"

namespace fleet::console {

// Exit codes as RunOnBroker's.
int RunOverUdp(const Options& options);

}  // namespace fleet::console
