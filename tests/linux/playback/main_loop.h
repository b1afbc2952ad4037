// The GLib main loop, where libmpv's wakeups land, run by hand in the tests. Kept out of
// the test files: GLib's TRUE and FALSE macros clash with the window layer's names.
#pragma once

namespace playback::testing {

// Dispatches everything the default main context has ready, without waiting.
void RunReadyMainLoopWork();

}  // namespace playback::testing
