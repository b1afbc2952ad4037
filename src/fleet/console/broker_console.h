// orvanta-fleet on a broker: list, send and watch through the kiosks' topics.
#pragma once

#include "console_options.h"

namespace fleet::console {

// The process's exit code: 0 done, 1 some kiosk did not answer or refused, 2 a bad command
// line, 3 the broker cannot be used, 4 no such kiosk.
int RunOnBroker(const Options& options);

}  // namespace fleet::console
