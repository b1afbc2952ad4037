// How every remote channel (the UDP listener, the broker client) reaches the presentation: a
// command or a status query is handed to the playback window on the UI thread, with a
// synchronous send, and nothing else. Callable from any thread but the UI thread.
#pragma once

#include "remote/remote_command.h"
#include "remote/status_report.h"

namespace remote {

// Hands the command to the playback window and returns once the UI thread has carried it out.
// False (and the command dropped) while there is no playback window.
bool HandOverCommand(const ParsedCommand& command);

// The kiosk's state as the UI thread sees it now, uptime included. Without a playback window,
// the state of a kiosk that shows its dialog.
KioskStatus QueryKioskStatus();

}  // namespace remote
