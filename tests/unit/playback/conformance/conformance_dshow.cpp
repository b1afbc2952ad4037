// The conformance suite's harness for the DirectShow player under Wine: the graphs' events
// and the player's own steps come as Win32 messages to its hidden window.
#include <windows.h>

#include "conformance/player_conformance_harness.h"

namespace playback::testing {

void DeliverLibraryEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace playback::testing
