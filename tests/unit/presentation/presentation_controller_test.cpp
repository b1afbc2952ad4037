// The presentation controller through tables: a state reached by a sequence of events, one
// more event, and the requests that must come out, in order, with the flags after it. Every
// transition of the presentation's state table, the failed-clip pause, the delayed start and the power-off
// check. The standby ring is W1, -, W3, -, -; the sensor ring S1, S2, -, -, -;
// WaitTime 5 s, ResetComSecond 3 s.
#include "presentation/presentation_controller.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace presentation;
using Log = std::vector<std::string>;

// Each wide character is cut to one char, which holds for the plain ASCII clip names used here and
// not for the Chinese message texts.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Records every request as one line; the player's clip ids are counted as the player does
// (a new one at every opened clip and every stop).
class Recorder final : public PresentationRequests {
 public:
  // An empty path is logged as "play " and leaves the clip id as it was, since nothing is opened.
  // Otherwise the id goes up before it is returned, so the first clip has id 1.
  ClipId Play(const std::wstring& path) override {
    log.push_back("play " + Narrow(path));
    if (!path.empty()) ++clip;
    return clip;
  }
  // The paths stay in the order received. The tables expect the next standby clip first and the
  // next sensor clip second, as in "cue W3 S1".
  void Cue(const std::vector<std::wstring>& next) override {
    std::string line = "cue";
    for (const auto& path : next) line += " " + Narrow(path);
    log.push_back(line);
  }
  void GoBlack() override {
    log.push_back("black");
    ++clip;
  }
  void ShowPlayback() override { log.push_back("show playback"); }
  void ShowDialog() override { log.push_back("show dialog"); }
  // The log only says that a message came, so its place among the other requests can be compared;
  // the text is kept apart in its wide form.
  void ShowMessage(const wchar_t* text) override {
    log.push_back("message");
    messages.push_back(text);
  }
  // The timer is written as its enum value, so "arm 1 3000" is PresenceHold for 3 s. The tables
  // use 1 to 5 for PresenceHold, SensorWait, FailedClip, DelayedStart and PowerOff.
  void ArmTimer(Timer timer, unsigned ms) override {
    log.push_back("arm " + std::to_string(static_cast<unsigned>(timer)) + " " + std::to_string(ms));
  }
  void KillTimer(Timer timer) override {
    log.push_back("kill " + std::to_string(static_cast<unsigned>(timer)));
  }
  void PowerOff(int hour) override { log.push_back("poweroff " + std::to_string(hour)); }

  Log log;
  std::vector<std::wstring> messages;
  ClipId clip = 0;
};

// Time stands still until a test writes the public fields, so no result depends on how long a test
// runs.
class ManualClock final : public PresentationClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  int LocalHour() const override { return hour; }
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  int hour = 12;
};

// Events by name, so the tables read like the state table.
enum class E {
  Start, Trigger, PausedTrigger, ClipDone, StaleClipDone, Failed, StaleFailed, Esc, RemoteStop,
  Timer1, Timer2, Timer3, Timer4, Timer5, SlotsChanged
};

// A controller with both rings and the timings filled in, but without an Opened event, so no cue
// or timer has been requested yet. The slots are written straight into the state; index 2 is slot
// 3. The two timings are seconds and come out in the log as 5000 and 3000 ms.
struct Fixture {
  Fixture() {
    auto& s = controller.State();
    s.waitList[0] = L"W1";
    s.waitList[2] = L"W3";
    s.playList[0] = L"S1";
    s.playList[1] = L"S2";
    s.timings.waitTime = 5;
    s.timings.resetComSecond = 3;
  }

  void Send(E e) {
    // The id is read at the moment of sending, so ClipDone and Failed always concern the clip that
    // the controller holds as current. The stale events add 100, more than the clips these short
    // sequences open, so the id can't match and the controller must ignore the event.
    const ClipId current = controller.State().currentId;
    switch (e) {
      case E::Start: controller.Handle(StartPressed{}); break;
      case E::Trigger: controller.Handle(PresenceKey{false}); break;
      case E::PausedTrigger: controller.Handle(PresenceKey{true}); break;
      case E::ClipDone: controller.Handle(ClipEnded{current}); break;
      case E::StaleClipDone: controller.Handle(ClipEnded{current + 100}); break;
      case E::Failed: controller.Handle(ClipFailed{current}); break;
      case E::StaleFailed: controller.Handle(ClipFailed{current + 100}); break;
      case E::Esc: controller.Handle(OperatorEsc{}); break;
      case E::RemoteStop: controller.Handle(RemoteStop{}); break;
      case E::Timer1: controller.Handle(TimerFired{Timer::PresenceHold}); break;
      case E::Timer2: controller.Handle(TimerFired{Timer::SensorWait}); break;
      case E::Timer3: controller.Handle(TimerFired{Timer::FailedClip}); break;
      case E::Timer4: controller.Handle(TimerFired{Timer::DelayedStart}); break;
      case E::Timer5: controller.Handle(TimerFired{Timer::PowerOff}); break;
      case E::SlotsChanged: controller.Handle(presentation::SlotsChanged{}); break;
    }
  }

  // The recorder and the clock must stay declared before the controller: members are built in
  // declaration order, and the controller is built from these two.
  Recorder out;
  ManualClock clock;
  PresentationController controller{out, clock};
};

// The presentation's states, each as the events that lead there from a fresh controller.
const std::vector<E> kIdle = {};
const std::vector<E> kStandby = {E::Start};
// Esc hides the playback but does not end the presence hold, so the second Start reaches standby
// with presence still 1. A clip that ends there leads to S1 instead of the next standby clip.
const std::vector<E> kStandbyWithPresence = {E::Start, E::Trigger, E::Esc, E::Start};
const std::vector<E> kSensorHeld = {E::Start, E::Trigger};
// Timer 1 only clears the presence; the sensor clip plays on. What follows is decided when that
// clip ends: the next sensor clip while presence is held, the wait of timer 2 once it is released.
const std::vector<E> kSensorReleased = {E::Start, E::Trigger, E::Timer1};
const std::vector<E> kWaiting = {E::Start, E::Trigger, E::Timer1, E::ClipDone};
// A remote stop during the wait goes to standby at once with W3, but timer 2 is not killed and
// sensorWait stays 1. When the timer fires later, it still switches clips, from W3 to W1.
const std::vector<E> kStandbyWaitPending = {E::Start, E::Trigger, E::Timer1, E::ClipDone,
                                            E::RemoteStop};
const std::vector<E> kIdleHoldingPresence = {E::Start, E::Trigger, E::Esc};
// The wait outlives Esc. When timer 2 then fires, the playback is hidden, so the controller kills
// the timer, puts the sensor ring back to slot 1 and cues, but plays nothing.
const std::vector<E> kIdleWaiting = {E::Start, E::Trigger, E::Timer1, E::ClipDone, E::Esc};

// The flags are written as 0 or 1 to keep the rows short. playIndex is the zero-based place where
// the search for the next sensor clip begins: 1 after S1 was taken, 2 after S2, 0 once the ring is
// reset.
struct After {
  int visible, sensorClip, presence, sensorWait, playIndex;
};

struct Row {
  const char* name;
  std::vector<E> from;
  E event;
  Log requests;
  After after;
};

// A row lists all requests of its event, so an empty list means that the event must cause none. A
// trigger in standby, for example, kills timers 2 and 1, plays S1, cues W3 and S2 and arms the
// hold for 3000 ms. The same trigger during a sensor clip kills and arms the timers only, so a
// visitor who stays extends the hold without restarting the clip. Every timer event here kills its
// own timer before anything else, even where nothing more follows.
const Row kTransitions[] = {
    // Idle
    {"Idle, Start", kIdle, E::Start, {"play W1", "show playback", "cue W3 S1"}, {1, 0, 0, 0, 0}},
    {"Idle, trigger", kIdle, E::Trigger, {}, {0, 0, 0, 0, 0}},
    {"Idle, clip done", kIdle, E::ClipDone, {"cue W1 S1"}, {0, 0, 0, 0, 0}},
    {"Idle, timer 2", kIdle, E::Timer2, {"kill 2", "cue W1 S1"}, {0, 0, 0, 0, 0}},
    {"Idle, remote stop", kIdle, E::RemoteStop, {"black", "cue W1 S1"}, {0, 0, 0, 0, 0}},
    {"Idle holding presence, timer 1", kIdleHoldingPresence, E::Timer1, {"kill 1"},
     {0, 0, 0, 0, 1}},
    {"Idle holding presence, Start", kIdleHoldingPresence, E::Start,
     {"play W1", "show playback", "cue W3 S1"}, {1, 0, 1, 0, 0}},
    {"Idle holding presence, trigger", kIdleHoldingPresence, E::Trigger, {}, {0, 0, 1, 0, 1}},
    {"Idle holding presence, clip done", kIdleHoldingPresence, E::ClipDone, {"cue W3 S2"},
     {0, 1, 1, 0, 1}},
    {"Idle waiting, timer 2", kIdleWaiting, E::Timer2, {"kill 2", "cue W3 S1"}, {0, 0, 0, 0, 0}},
    // Standby
    {"Standby, trigger", kStandby, E::Trigger,
     {"kill 2", "kill 1", "play S1", "cue W3 S2", "arm 1 3000"}, {1, 1, 1, 0, 1}},
    {"Standby, trigger while paused", kStandby, E::PausedTrigger, {}, {1, 0, 0, 0, 0}},
    {"Standby, clip done", kStandby, E::ClipDone, {"play W3", "cue W1 S1"}, {1, 0, 0, 0, 0}},
    {"Standby, stale clip done", kStandby, E::StaleClipDone, {}, {1, 0, 0, 0, 0}},
    {"Standby, Start", kStandby, E::Start, {}, {1, 0, 0, 0, 0}},
    {"Standby, Esc", kStandby, E::Esc, {"show dialog"}, {0, 0, 0, 0, 0}},
    {"Standby, remote stop", kStandby, E::RemoteStop, {"black", "play W3", "cue W1 S1"},
     {1, 0, 0, 0, 0}},
    {"Standby, slots changed", kStandby, E::SlotsChanged, {"cue W3 S1"}, {1, 0, 0, 0, 0}},
    {"Standby with timer 2 pending, timer 2", kStandbyWaitPending, E::Timer2,
     {"kill 2", "play W1", "cue W3 S1"}, {1, 0, 0, 0, 0}},
    // Standby with presence
    {"Standby with presence, trigger", kStandbyWithPresence, E::Trigger,
     {"kill 2", "kill 1", "play S1", "cue W3 S2", "arm 1 3000"}, {1, 1, 1, 0, 1}},
    {"Standby with presence, clip done", kStandbyWithPresence, E::ClipDone,
     {"play S1", "cue W3 S2"}, {1, 1, 1, 0, 1}},
    {"Standby with presence, timer 1", kStandbyWithPresence, E::Timer1, {"kill 1"},
     {1, 0, 0, 0, 0}},
    {"Standby with presence, remote stop", kStandbyWithPresence, E::RemoteStop,
     {"black", "play W3", "cue W1 S1"}, {1, 0, 0, 0, 0}},
    // Sensor, held
    {"Sensor held, trigger", kSensorHeld, E::Trigger, {"kill 2", "kill 1", "arm 1 3000"},
     {1, 1, 1, 0, 1}},
    {"Sensor held, clip done", kSensorHeld, E::ClipDone, {"play S2", "cue W3 S1"},
     {1, 1, 1, 0, 2}},
    {"Sensor held, timer 1", kSensorHeld, E::Timer1, {"kill 1"}, {1, 1, 0, 0, 1}},
    {"Sensor held, Esc", kSensorHeld, E::Esc, {"show dialog"}, {0, 0, 1, 0, 1}},
    {"Sensor held, remote stop", kSensorHeld, E::RemoteStop, {"black", "arm 2 5000", "cue W3 S1"},
     {1, 0, 0, 1, 0}},
    {"Sensor held, trigger while paused", kSensorHeld, E::PausedTrigger, {}, {1, 1, 1, 0, 1}},
    // Sensor, released
    {"Sensor released, trigger", kSensorReleased, E::Trigger, {"kill 2", "kill 1", "arm 1 3000"},
     {1, 1, 1, 0, 1}},
    {"Sensor released, clip done", kSensorReleased, E::ClipDone, {"arm 2 5000", "cue W3 S2"},
     {1, 0, 0, 1, 1}},
    {"Sensor released, remote stop", kSensorReleased, E::RemoteStop,
     {"black", "arm 2 5000", "cue W3 S1"}, {1, 0, 0, 1, 0}},
    // Waiting
    {"Waiting, trigger", kWaiting, E::Trigger,
     {"kill 2", "kill 1", "play S2", "cue W3 S1", "arm 1 3000"}, {1, 1, 1, 0, 2}},
    {"Waiting, timer 2", kWaiting, E::Timer2, {"kill 2", "play W3", "cue W1 S1"},
     {1, 0, 0, 0, 0}},
    {"Waiting, Start", kWaiting, E::Start, {}, {1, 0, 0, 1, 1}},
    {"Waiting, Esc", kWaiting, E::Esc, {"show dialog"}, {0, 0, 0, 1, 1}},
    {"Waiting, remote stop", kWaiting, E::RemoteStop, {"black", "play W3", "cue W1 S1"},
     {1, 0, 0, 1, 0}},
    // The failed-clip pause (timer 3)
    {"Standby, clip failed", kStandby, E::Failed, {"arm 3 1000"}, {1, 0, 0, 0, 0}},
    {"Standby, stale clip failed", kStandby, E::StaleFailed, {}, {1, 0, 0, 0, 0}},
    {"Standby after a failure, timer 3", {E::Start, E::Failed}, E::Timer3,
     {"kill 3", "play W3", "cue W1 S1"}, {1, 0, 0, 0, 0}},
    {"Sensor after a failed standby clip, timer 3", {E::Start, E::Failed, E::Trigger}, E::Timer3,
     {"kill 3"}, {1, 1, 1, 0, 1}},
    {"Idle after Esc during a failure, timer 3", {E::Start, E::Failed, E::Esc}, E::Timer3,
     {"kill 3"}, {0, 0, 0, 0, 0}},
    // The delayed start (timer 4)
    {"Idle, timer 4", kIdle, E::Timer4, {"kill 4", "play W1", "show playback", "cue W3 S1"},
     {1, 0, 0, 0, 0}},
    {"Standby, timer 4", kStandby, E::Timer4, {"kill 4"}, {1, 0, 0, 0, 0}},
};

std::string Lines(const Log& log) {
  std::string text;
  for (const auto& line : log) text += "  " + line + "\n";
  return text;
}

TEST(PresentationController, EveryTransitionOfTheStateTable) {
  for (const Row& row : kTransitions) {
    SCOPED_TRACE(row.name);
    // A fresh controller for each row, so no index, flag or clip id carries over from the row
    // before.
    Fixture f;
    for (E e : row.from) f.Send(e);
    // Drops the requests made on the way to the state; only those of the event under test are
    // compared.
    f.out.log.clear();
    f.Send(row.event);
    EXPECT_EQ(f.out.log, row.requests) << "requests:\n" << Lines(f.out.log);
    const PresentationState& s = f.controller.State();
    EXPECT_EQ(s.visible ? 1 : 0, row.after.visible);
    EXPECT_EQ(s.sensorClip, row.after.sensorClip);
    EXPECT_EQ(s.presence, row.after.presence);
    EXPECT_EQ(s.sensorWait ? 1 : 0, row.after.sensorWait);
    EXPECT_EQ(s.playIndex, row.after.playIndex);
  }
}

// Start's two slot-1 checks, in that order, in every state; nothing else happens.
TEST(PresentationController, StartNeedsSlotOneOfBothRings) {
  struct Case {
    const char* name;
    bool clearStandby, clearSensor;
    std::vector<E> from;
    const wchar_t* message;
  };
  // With both slots empty the standby message wins, as that check comes first. The last case shows
  // that the checks also come before the test for a running playback: with both slots filled,
  // Start in standby does nothing at all.
  const Case cases[] = {
      {"standby slot 1 empty", true, false, kIdle, L"至少得在第一行添加待机视频"},
      {"both empty", true, true, kIdle, L"至少得在第一行添加待机视频"},
      {"sensor slot 1 empty", false, true, kIdle, L"至少得在第一行添加感应视频"},
      {"while playing", false, true, kStandby, L"至少得在第一行添加感应视频"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (E e : c.from) f.Send(e);
    // The slots are cleared after the events that lead to the state. Cleared earlier, the Start in
    // kStandby would itself end in the message and never reach standby.
    if (c.clearStandby) f.controller.State().waitList[0].clear();
    if (c.clearSensor) f.controller.State().playList[0].clear();
    f.out.log.clear();
    f.Send(E::Start);
    EXPECT_EQ(f.out.log, Log{"message"}) << Lines(f.out.log);
    EXPECT_EQ(f.out.messages, std::vector<std::wstring>{c.message});
  }
}

// The dialog opens: cue, then the automatic start at once or after the delay, then the
// power-off check when an hour is set (24 is midnight; 0 or less: none).
TEST(PresentationController, OpeningStartsArmsTheDelayAndThePowerOff) {
  struct Case {
    bool startPlay;
    int delay, hour;
    Log requests;
    int powerOffHour;
  };
  // The delay counts only with startPlay set: 5 s gives "arm 4 5000" with it and no timer 4
  // without it. 100000 s is held to 86400 s, hence 86400000 ms. Hour 24 is stored as 0, the same
  // value as the setting 0 for none, so the stored hour alone does not tell them apart; the armed
  // timer 5 does. A negative hour is stored as it is.
  const Case cases[] = {
      {false, 0, 0, {"cue W1 S1"}, 0},
      {true, 0, 0, {"cue W1 S1", "play W1", "show playback", "cue W3 S1"}, 0},
      {true, 5, 0, {"cue W1 S1", "arm 4 5000"}, 0},
      {false, 5, 18, {"cue W1 S1", "arm 5 60000"}, 18},
      {false, 0, 24, {"cue W1 S1", "arm 5 60000"}, 0},
      {false, 0, -1, {"cue W1 S1"}, -1},
      {true, 100000, 0, {"cue W1 S1", "arm 4 86400000"}, 0},  // clamped to one day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startPlay) + " " + std::to_string(c.delay) + " " +
                 std::to_string(c.hour));
    Fixture f;
    // The delay has to be in the state before Opened is handled, because the timer is armed during
    // that event.
    f.controller.State().timings.delayPlay = c.delay;
    f.controller.Handle(Opened{c.startPlay, c.hour});
    EXPECT_EQ(f.out.log, c.requests) << Lines(f.out.log);
    EXPECT_EQ(f.controller.State().powerOffHour, c.powerOffHour);
  }
}

// Only the hour counts; the request is made once.
TEST(PresentationController, PowerOffComesOnceInTheHour) {
  struct Step {
    int localHour;
    Log requests;
  };
  // The setting 24 is compared as hour 0, so the request carries 0 as well. A local hour of -1
  // matches nothing. For 30 the hour 6 is tried because 30 modulo 24 is 6: settings above 24 must
  // not be wrapped.
  const struct {
    int setting;
    std::vector<Step> steps;
  } cases[] = {
      {18, {{17, {}}, {18, {"kill 5", "poweroff 18"}}}},
      {24, {{23, {}}, {-1, {}}, {0, {"kill 5", "poweroff 0"}}}},
      {30, {{6, {}}, {23, {}}}},  // above 24: never matches
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Fixture f;
    f.controller.Handle(Opened{false, c.setting});
    for (const Step& step : c.steps) {
      // Clearing before each step also drops the cue and the "arm 5 60000" that Opened left in the
      // log.
      f.out.log.clear();
      f.clock.hour = step.localHour;
      f.Send(E::Timer5);
      EXPECT_EQ(f.out.log, step.requests) << Lines(f.out.log);
    }
  }
}

// The rings: round-robin in slot order, empty slots skipped, wrapping from 5 to 1; a ring
// with nothing in it yields "" and ends.
TEST(PresentationController, RingSelection) {
  Fixture f;
  std::vector<std::wstring> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(f.controller.NextWaitClip());
  EXPECT_EQ(taken, (std::vector<std::wstring>{L"W1", L"W3", L"W1", L"W3"}));
  // The last clip taken was W3 at index 2, and the index stands one past it.
  EXPECT_EQ(f.controller.State().waitIndex, 3);
  // In C++ -7 % 5 is -2, which is no valid index, so it must be brought into 0..4 first. That
  // gives 3; slots 4 and 5 are empty, and the search wraps to S1.
  f.controller.State().playIndex = -7;  // out of range is taken modulo 5
  EXPECT_EQ(f.controller.NextPlayClip(), L"S1");
  // With all five slots empty the search must stop after one round and not look for a filled slot
  // forever.
  for (auto& slot : f.controller.State().playList) slot.clear();
  EXPECT_EQ(f.controller.NextPlayClip(), L"");
}

// After a sensor sequence that cut off standby slot 1 the standby ring resumes with slot 3; a
// visitor after the return to standby sees sensor slot 1 first.
TEST(PresentationController, AVisitorFromStandbyToStandby) {
  Fixture f;
  // Start plays W1, the visitor cuts it off with S1, and S2 follows because presence is still
  // held. Timer 1 releases it, so the end of S2 only starts the wait. Timer 2 then plays W3 and
  // resets the sensor ring, which is why the last trigger plays S1 again.
  for (E e : {E::Start, E::Trigger, E::ClipDone, E::Timer1, E::ClipDone, E::Timer2, E::Trigger})
    f.Send(e);
  Log plays;
  // The match must be at position 0, which keeps "show playback" out of the list.
  for (const auto& line : f.out.log)
    if (line.rfind("play", 0) == 0) plays.push_back(line);
  EXPECT_EQ(plays, (Log{"play W1", "play S1", "play S2", "play W3", "play S1"}));
}

// The status reply's part, from the controller's state.
TEST(PresentationController, StatusFollowsTheState) {
  struct Case {
    std::vector<E> from;
    bool clipRunning;
    std::wstring state, clip;
    int slot;
    bool presence;
  };
  // Whether a clip is running comes from the caller, not from the controller's state: the same
  // standby reports W1 in slot 1 with it and "stopped" without a clip or slot otherwise. Slots
  // count from 1 here, and 0 means none.
  const Case cases[] = {
      {kIdle, false, L"dialog", L"", 0, false},
      {kStandby, true, L"standby", L"W1", 1, false},
      {kStandby, false, L"stopped", L"", 0, false},
      {kSensorHeld, true, L"sensor", L"S1", 1, true},
      {kWaiting, false, L"wait", L"", 0, false},
      {{E::Start, E::ClipDone}, true, L"standby", L"W3", 3, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (E e : c.from) f.Send(e);
    const PresentationStatus status = f.controller.Status(c.clipRunning);
    EXPECT_EQ(status.state, c.state);
    EXPECT_EQ(status.clipPath, c.clip);
    EXPECT_EQ(status.slot, c.slot);
    EXPECT_EQ(status.presence, c.presence);
  }
  Fixture f;
  // Before the first trigger there is no time to count from, and -1 says so.
  EXPECT_EQ(f.controller.Status(false).lastTriggerS, -1);
  f.Send(E::Trigger);  // counted even while the playback window is hidden
  f.clock.now += std::chrono::seconds(12);
  EXPECT_EQ(f.controller.Status(false).lastTriggerS, 12);
}

}  // namespace
