/*
 * Drains GLib's default main context until an iteration dispatches nothing.
 */
#include "main_loop.h"

#include <glib.h>

namespace playback::testing {

void RunReadyMainLoopWork() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace playback::testing
