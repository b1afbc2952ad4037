// The conformance suite's harness for the libmpv player: its wakeups arrive as window-layer
// messages, which the fixture's loop already pumps.
#include "conformance/player_conformance_harness.h"

namespace playback::testing {

void DeliverLibraryEvents() {}

}  // namespace playback::testing
