// A fake guardian host on a manual clock: each child started plays a script of events at
// given times after its start; the host records starts, reasons, kills, pauses and flag
// releases.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "guardian/guardian.h"

namespace guardian::fake {

using std::chrono::milliseconds;

struct Step {
  milliseconds at;  // after the child's start
  ChildEvent event;
};

inline Step WordAt(milliseconds at, Word word) {
  ChildEvent e{ChildEvent::Kind::kWord};
  e.word = word;
  return {at, e};
}
inline Step EndAt(milliseconds at, ChildEnd::Kind kind, unsigned long code) {
  ChildEvent e{ChildEvent::Kind::kEnded};
  e.end = {kind, code};
  return {at, e};
}
inline Step StopAt(milliseconds at) { return {at, ChildEvent{ChildEvent::Kind::kStopRequested}}; }
// Ticks every second from `from` up to (not including) `to`.
std::vector<Step> TicksBetween(milliseconds from, milliseconds to);

class FakeHost final : public ChildHost {
 public:
  struct Record {
    milliseconds startedAt;
    std::wstring reason;
    bool killed = false;
    milliseconds killedAt{0};
    int flagReleasesBefore = 0;  // releases seen by the time this child started
  };

  // Scripts for the children in start order (an empty one runs quietly on until the hang
  // limit); when they run out, starts fail and the next pause is a request to end.
  std::deque<std::vector<Step>> scripts;
  // Starts after the first that fail before the next script runs.
  int failingRestarts = 0;
  int failedStarts = 0;
  std::vector<Record> starts;
  std::vector<milliseconds> pauses;
  int flagReleases = 0;
  bool stopDuringPause = false;
  milliseconds now{0};

  std::unique_ptr<Child> Start(const std::wstring& reason) override;
  void ReleaseInstanceFlag() override { ++flagReleases; }
  bool Pause(milliseconds delay) override {
    pauses.push_back(delay);
    now += delay;
    return !stopDuringPause && !scripts.empty();
  }
  Clock::time_point Now() override { return Clock::time_point{} + now; }
};

}  // namespace guardian::fake
