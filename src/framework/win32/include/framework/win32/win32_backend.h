// The win32 backend's controls for tests: run the UI thread's messages the way the
// program's loops do (PreTranslateMessage walk for keys, then translate and dispatch).
#pragma once

#include <chrono>
#include <functional>

namespace fw::win32 {

// Pumps until done() holds or the timeout passes; returns done(). Sent messages from other
// threads, posted messages, timers and hot keys are all handled meanwhile.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace fw::win32
