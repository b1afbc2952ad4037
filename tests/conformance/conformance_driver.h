// What the conformance cases need from the backend under test; each backend's test folder
// implements it in a small driver (how to run the UI loop, let time pass, see the screen).
#pragma once

#include <chrono>
#include <functional>

#include "base/types.h"

namespace fwconf {

// Before and after every case: a fresh backend, dialog templates registered by the cases.
void SetUpBackend();
void TearDownBackend();
// Runs the UI thread's loop (posted and sent messages, timers) until done() holds or the
// timeout passes; returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Lets the given time pass for the window layer's timers, running the loop meanwhile.
void LetTimePass(std::chrono::milliseconds duration);
// How often the window went from shown on the screen to hidden on it.
int ScreenHideCount(HWND window);

}  // namespace fwconf
