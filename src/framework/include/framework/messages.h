// Messages to a window by handle, from any thread.
#pragma once

#include "base/types.h"

namespace fw {

// Runs the target window's handler on the UI thread and waits for its result. Safe from
// any thread; returns 0 at once when the target does not exist or the UI loop has ended.
LRESULT SendMessageTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam);

// Queues the message for the target's handler on the UI thread and returns at once.
// False when the target does not exist or the UI loop has ended.
bool PostMessageTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
