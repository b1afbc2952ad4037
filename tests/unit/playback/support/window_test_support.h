// What the player-in-a-window test needs from the platform it runs on: the display, the UI
// thread's message loop, and the colour on screen in the middle of a window.
#pragma once

#include <chrono>
#include <functional>

#include "base/types.h"

namespace playback::testing {

// Readies the window layer's display; false when there is none (no X display).
bool InitDisplay();
// Runs the UI thread's message loop until done() holds or the timeout passes; returns done().
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// The colour shown at the centre of the window, as 0xRRGGBB.
unsigned long CentreColour(HWND window);

}  // namespace playback::testing
