// The DirectShow player's message window: the worker's wake-ups reach the UI thread, and the
// housekeeping tick runs.
#include "graph_event_window.h"

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the thread's messages until `done` or the time is up; returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!done() && Clock::now() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return done();
}

TEST(GraphEventWindow, AWakeFromAnotherThreadRunsOnTheWindowsThreadAndTicksCome) {
  const DWORD uiThread = GetCurrentThreadId();
  DWORD ranOn = 0;
  int ticks = 0;
  playback::detail::GraphEventWindow window([&] { ranOn = GetCurrentThreadId(); },
                                            [&] { ++ticks; });
  ASSERT_TRUE(window.Create());
  std::thread([&] { window.Wake(); }).join();
  ASSERT_TRUE(PumpUntil([&] { return ranOn != 0; }, std::chrono::seconds(5)));
  EXPECT_EQ(ranOn, uiThread);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }, std::chrono::seconds(5)));
}

}  // namespace
