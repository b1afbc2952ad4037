// The DirectShow player's message window: steps asked for while steps are held run once,
// when the hold ends, and not before; the worker's wake-ups run on the window's own thread,
// and the housekeeping tick runs with no clip playing.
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

TEST(GraphEventWindow, StepsAskedForDuringAHoldRunOnceWhenItEnds) {
  int steps = 0;
  Clock::time_point ran{};
  playback::detail::GraphEventWindow window([] {},
                                            [&] {
                                              ++steps;
                                              ran = Clock::now();
                                            });
  ASSERT_TRUE(window.Create());

  window.PostStep();  // posted before the hold: held all the same
  const auto held = Clock::now();
  window.HoldSteps(300);
  window.PostStep();
  window.PostStep();
  ASSERT_TRUE(PumpUntil([&] { return steps > 0; }, std::chrono::seconds(5)));
  EXPECT_GE(ran - held, std::chrono::milliseconds(290)) << "a step ran during the hold";
  EXPECT_FALSE(PumpUntil([&] { return steps > 1; }, std::chrono::milliseconds(100)));
  EXPECT_EQ(steps, 1);

  // Without a hold a step runs on the next turn of the loop.
  window.PostStep();
  EXPECT_TRUE(PumpUntil([&] { return steps == 2; }, std::chrono::seconds(5)));
}

TEST(GraphEventWindow, AWakeFromAnotherThreadRunsOnTheWindowsThreadAndTicksRunUnasked) {
  int wakes = 0;
  DWORD wokenOn = 0;
  int ticks = 0;
  playback::detail::GraphEventWindow window(
      [&] {
        ++wakes;
        wokenOn = GetCurrentThreadId();
      },
      [] {}, [&] { ++ticks; });
  ASSERT_TRUE(window.Create());

  std::thread([&] { window.Wake(); }).join();
  ASSERT_TRUE(PumpUntil([&] { return wakes == 1; }, std::chrono::seconds(5)));
  EXPECT_EQ(wokenOn, GetCurrentThreadId());
  // No frame timer was asked for: the ticks come all the same.
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(wakes, 1);
}

}  // namespace
