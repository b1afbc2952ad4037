// The presentation as a state machine: every state of the main dialog against every event,
// checked for the clip it opens, the playback window's visibility, the two flags and the
// two timers.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/messages.h"
#include "framework/null/null_backend.h"
#include "playback/testing/player_log.h"
#include "presentation/orvanta_dlg.h"
#include "presentation_fixture.h"
#include "remote/remote_command.h"

namespace producttest {
namespace {

// The starting points of the table. Reach brings a freshly opened dialog into each of them by real
// events, not by setting members. The values index the array in Name, so both must keep the same
// order.
enum class From {
  Idle,
  IdleHoldingPresence,  // Esc during a sensor clip: presence and its timer still run
  IdleWaiting,          // Esc during the wait: its timer still runs
  Standby,
  StandbyWithPresence,
  StandbyWaitPending,  // a remote stop during the wait: its timer still runs
  SensorHeld,
  SensorReleased,
  Waiting,
};

// Timer1 is the presence timer and Timer2 the wait after a sensor clip. PausedTrigger is two
// steps, a remote pause followed by a trigger. The order must match the array in Name.
enum class Event { Start, Trigger, PausedTrigger, ClipDone, Timer1, Timer2, Esc, RemoteStop };

// Everything checked after the event, also what should not have changed. Standby plus Trigger, for
// example, expects S1 opened, the window visible, both flags set, the presence timer running, no
// wait timer, and 1 as the sensor index.
struct Expect {
  const wchar_t* clip;  // the clip opened by the event, nullptr: none
  int visible, sensorClip, presence, timer1, timer2;
  // Compared with m_nPlayIndex, which is the number of the slot picked last: 1 after S1, 2 after
  // S2, and 0 when the next selection starts from the top.
  int sensorIndex;  // where the next sensor selection begins
};

// Another pair needs only another row. A new state or event also needs its name and its case in
// Reach or Apply.
struct Row {
  From from;
  Event event;
  Expect expect;
};

// Used for the trace of a failing row. The enum value is the array index, so a state added in the
// middle must be added at the same place here.
const char* Name(From f) {
  static const char* names[] = {"Idle",       "IdleHoldingPresence", "IdleWaiting",
                                "Standby",    "StandbyWithPresence", "StandbyWaitPending",
                                "SensorHeld", "SensorReleased",      "Waiting"};
  return names[static_cast<int>(f)];
}
const char* Name(Event e) {
  static const char* names[] = {"Start",  "Trigger", "PausedTrigger", "ClipDone",
                                "Timer1", "Timer2",  "Esc",           "RemoteStop"};
  return names[static_cast<int>(e)];
}

// Standby ring: slots 1 and 3; sensor ring: slots 1 and 2. WaitTime 5 s, presence 3 s.
const Row kRows[] = {
    {From::Idle, Event::Start, {L"W1", 1, 0, 0, 0, 0, 0}},
    {From::Idle, Event::Trigger, {nullptr, 0, 0, 0, 0, 0, 0}},
    {From::Idle, Event::ClipDone, {nullptr, 0, 0, 0, 0, 0, 0}},
    {From::Idle, Event::RemoteStop, {nullptr, 0, 0, 0, 0, 0, 0}},
    {From::IdleHoldingPresence, Event::Timer1, {nullptr, 0, 0, 0, 0, 0, 1}},
    {From::IdleHoldingPresence, Event::Start, {L"W1", 1, 0, 1, 1, 0, 0}},
    {From::IdleWaiting, Event::Timer2, {nullptr, 0, 0, 0, 0, 0, 0}},
    {From::Standby, Event::Trigger, {L"S1", 1, 1, 1, 1, 0, 1}},
    {From::Standby, Event::PausedTrigger, {nullptr, 1, 0, 0, 0, 0, 0}},
    {From::Standby, Event::ClipDone, {L"W3", 1, 0, 0, 0, 0, 0}},
    {From::Standby, Event::Start, {nullptr, 1, 0, 0, 0, 0, 0}},
    {From::Standby, Event::Esc, {nullptr, 0, 0, 0, 0, 0, 0}},
    {From::Standby, Event::RemoteStop, {L"W3", 1, 0, 0, 0, 0, 0}},
    {From::StandbyWaitPending, Event::Timer2, {L"W1", 1, 0, 0, 0, 0, 0}},
    {From::StandbyWithPresence, Event::Trigger, {L"S1", 1, 1, 1, 1, 0, 1}},
    {From::StandbyWithPresence, Event::ClipDone, {L"S1", 1, 1, 1, 1, 0, 1}},
    {From::StandbyWithPresence, Event::Timer1, {nullptr, 1, 0, 0, 0, 0, 0}},
    {From::StandbyWithPresence, Event::RemoteStop, {L"W3", 1, 0, 0, 1, 0, 0}},
    {From::SensorHeld, Event::Trigger, {nullptr, 1, 1, 1, 1, 0, 1}},
    {From::SensorHeld, Event::ClipDone, {L"S2", 1, 1, 1, 1, 0, 2}},
    {From::SensorHeld, Event::Timer1, {nullptr, 1, 1, 0, 0, 0, 1}},
    {From::SensorHeld, Event::Esc, {nullptr, 0, 0, 1, 1, 0, 1}},
    {From::SensorHeld, Event::RemoteStop, {nullptr, 1, 0, 0, 1, 1, 0}},
    {From::SensorReleased, Event::Trigger, {nullptr, 1, 1, 1, 1, 0, 1}},
    {From::SensorReleased, Event::ClipDone, {nullptr, 1, 0, 0, 0, 1, 1}},
    {From::SensorReleased, Event::RemoteStop, {nullptr, 1, 0, 0, 0, 1, 0}},
    {From::Waiting, Event::Trigger, {L"S2", 1, 1, 1, 1, 0, 2}},
    {From::Waiting, Event::Timer2, {L"W3", 1, 0, 0, 0, 0, 0}},
    {From::Waiting, Event::Esc, {nullptr, 0, 0, 0, 0, 1, 1}},
    {From::Waiting, Event::RemoteStop, {L"W3", 1, 0, 0, 0, 1, 0}},
};

class PresentationStates : public PresentationTest {
 protected:
  // Expects a dialog just opened and idle. The longer paths build on the shorter ones: Waiting is
  // SensorReleased plus the clip's end, which is SensorHeld plus the presence timer, which is
  // Start plus a trigger. The clips opened on the way decide what a row expects: Waiting has used
  // W1 and S1, so a trigger opens S2 and the wait's end W3.
  void Reach(From from) {
    switch (from) {
      case From::Idle:
        break;
      case From::IdleHoldingPresence:
        Start();
        Trigger();
        Esc();
        break;
      case From::IdleWaiting:
        Reach(From::Waiting);
        Esc();
        break;
      case From::Standby:
        Start();
        break;
      case From::StandbyWithPresence:
        // The way here has already played S1, but Start sets the sensor ring back to its top while
        // presence stays. That is why the rows from this state expect S1 again and not S2.
        Reach(From::IdleHoldingPresence);
        Start();
        break;
      case From::StandbyWaitPending:
        // The stop during the wait opens W3 and leaves the wait timer running, so the timer then
        // moves the ring on from slot 3 and wraps to W1.
        Reach(From::Waiting);
        RemoteCommand(RC_STOP);
        break;
      case From::SensorHeld:
        Start();
        Trigger();
        break;
      case From::SensorReleased:
        Reach(From::SensorHeld);
        // Ends presence while the sensor clip plays on, which is all that separates this state
        // from SensorHeld.
        FireTimer(TIMER_PRESENCE_HOLD);
        break;
      case From::Waiting:
        Reach(From::SensorReleased);
        EndClip();
        break;
    }
  }

  void Apply(Event event) {
    switch (event) {
      case Event::Start:
        Start();
        break;
      case Event::Trigger:
        Trigger();
        break;
      case Event::PausedTrigger:
        // The pause must come first. The row expects the trigger to be dropped altogether: no
        // clip, no presence and no timer.
        RemoteCommand(RC_PAUSE);
        Trigger();
        break;
      case Event::ClipDone:
        // The playback window's report, also when no clip is running (after Esc).
        fw::SendMessageTo(dlg->m_dlgPlay.GetSafeHwnd(), WM_PLAYER_NOTIFY, PN_END_OF_MEDIA,
                          dlg->m_dlgPlay.Player().CurrentClip());
        break;
      case Event::Timer1:
        FireTimer(TIMER_PRESENCE_HOLD);
        break;
      case Event::Timer2:
        FireTimer(TIMER_SENSOR_WAIT);
        break;
      case Event::Esc:
        Esc();
        break;
      case Event::RemoteStop:
        RemoteCommand(RC_STOP);
        break;
    }
  }
};

TEST_F(PresentationStates, EveryStateAgainstEveryEvent) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(Name(row.from)) + " + " + Name(row.event));
    // A new dialog for each row, since Reach counts on empty flags, stopped timers and rings at
    // their top.
    OpenDialog(StandardConfig());
    Reach(row.from);
    // Taken after Reach, which opens clips of its own, so the difference belongs to the event
    // alone.
    const std::size_t opensBefore = OpenedClips().size();
    Apply(row.event);
    const auto opened = OpenedClips();
    if (row.expect.clip == nullptr) {
      EXPECT_EQ(opened.size(), opensBefore);
    } else {
      // Exactly one more, so opening two clips for one event fails as well. Being an ASSERT, a
      // wrong count also ends the test at this row.
      ASSERT_EQ(opened.size(), opensBefore + 1);
      EXPECT_EQ(ClipName(opened.back()), row.expect.clip);
    }
    EXPECT_EQ(dlg->m_dlgPlay.IsWindowVisible() != FALSE, row.expect.visible != 0);
    EXPECT_EQ(dlg->m_bSensorClip, row.expect.sensorClip);
    EXPECT_EQ(dlg->m_bPresence, row.expect.presence);
    EXPECT_EQ(TimerRunning(TIMER_PRESENCE_HOLD), row.expect.timer1 != 0);
    EXPECT_EQ(TimerRunning(TIMER_SENSOR_WAIT), row.expect.timer2 != 0);
    EXPECT_EQ(dlg->m_nPlayIndex, row.expect.sensorIndex);
    CloseDialog();
  }
}

TEST_F(PresentationStates, EscShowsTheCursorAndBringsTheMainDialogForward) {
  OpenDialog(StandardConfig());
  Start();
  // Windows shows the cursor while this counter is 0 or more. Start lowers it once and Esc has to
  // raise it once; an unpaired call would leave the cursor hidden, or keep it visible at the next
  // start.
  EXPECT_EQ(fw::null::CursorCounter(), -1);
  Esc();
  EXPECT_EQ(fw::null::CursorCounter(), 0);
  EXPECT_EQ(fw::null::ForegroundWindow(), dlg->GetSafeHwnd());
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(PresentationStates, TimersUseTheSettingsInSeconds) {
  OpenDialog(StandardConfig());
  Start();
  Trigger();
  EXPECT_EQ(fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_PRESENCE_HOLD), 3000u);
  // Without this the end of the clip would open the next sensor clip, and the wait timer read
  // below would not be running.
  FireTimer(TIMER_PRESENCE_HOLD);
  EndClip();
  EXPECT_EQ(fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_SENSOR_WAIT), 5000u);
}

// Esc leaves the wait timer running and Start does not stop it. Start begins the ring again with
// W1, and the old timer then cuts it short by moving on to W3.
TEST_F(PresentationStates, EscDuringTheWaitThenStartResumesStandbyWhenTheWaitEnds) {
  OpenDialog(StandardConfig());
  Reach(From::Waiting);
  Esc();
  Start();
  EXPECT_EQ(ClipName(OpenedClips().back()), L"W1");
  FireTimer(TIMER_SENSOR_WAIT);
  EXPECT_EQ(ClipName(OpenedClips().back()), L"W3");
}

TEST_F(PresentationStates, RepeatedTriggersKeepTheClipAndHoldPresenceFromTheLastOne) {
  OpenDialog(StandardConfig());
  Start();
  // The triggers fall at 0, 1, 2, 3 and 4 s, and the loop ends at 5 s. Each one restarts the 3 s
  // hold, so presence ends at 4 + 3 = 7 s: 1999 ms later it still holds, and one more millisecond
  // ends it. A hold counted from the first trigger would have ended at 3 s.
  for (int i = 0; i < 5; ++i) {
    Trigger();
    fw::null::AdvanceTime(1000);
  }
  EXPECT_EQ(OpenedClips().size(), 2u);  // W1, then S1 once
  EXPECT_EQ(dlg->m_bPresence, 1);
  fw::null::AdvanceTime(1999);
  EXPECT_EQ(dlg->m_bPresence, 1);
  fw::null::AdvanceTime(1);
  EXPECT_EQ(dlg->m_bPresence, 0);
}

// The presence timer never fires here, so each clip's end goes straight to the next sensor clip:
// W1, S1, S2, then past the empty slots to S1 and S2 again.
TEST_F(PresentationStates, SensorRingWrapsWhilePresenceIsHeld) {
  OpenDialog(StandardConfig());
  Start();
  Trigger();
  EndClip();
  EndClip();
  EndClip();
  const auto opened = OpenedClips();
  ASSERT_EQ(opened.size(), 5u);
  EXPECT_EQ(ClipName(opened[2]), L"S2");
  EXPECT_EQ(ClipName(opened[3]), L"S1");
  EXPECT_EQ(ClipName(opened[4]), L"S2");
}

TEST_F(PresentationStates, PlaybackEventsWithAnotherLParamOrWParamChangeNothing) {
  OpenDialog(StandardConfig());
  Start();
  const auto before = OpenedClips().size();
  // Standby is a state where a mistake would show: a clip end taken as valid would open W3, and an
  // exit would hide the window.
  dlg->SendMessage(WM_PLAYBACK_EVENT, PBE_CLIP_DONE, 1);
  dlg->SendMessage(WM_PLAYBACK_EVENT, PBE_USER_EXIT, 1);
  dlg->SendMessage(WM_PLAYBACK_EVENT, 7, 0);
  EXPECT_EQ(OpenedClips().size(), before);
  EXPECT_TRUE(dlg->m_dlgPlay.IsWindowVisible());
}

}  // namespace
}  // namespace producttest
