// PresentationController: the presentation's state machine and the power-off check.
// Read top to bottom: the events, then the rules they share, then the rings.
#include "presentation/presentation_controller.h"

#include <algorithm>
#include <utility>

namespace presentation {

namespace {

// Round-robin from the index, skipping empty slots; the index ends one past the slot
// taken. A ring with every slot empty gives an empty path after one turn instead of
// looping for ever (the editor can clear slots while the presentation runs).
std::wstring NextClip(const std::wstring (&ring)[kRingSlots], int& index) {
  index %= kRingSlots;
  if (index < 0) index += kRingSlots;
  for (int tries = 0; tries < kRingSlots && ring[index].empty(); ++tries) {
    index = (index + 1) % kRingSlots;
  }
  const std::wstring taken = ring[index];
  ++index;
  return taken;
}

}  // namespace

unsigned SecondsToTimerMs(int seconds) {
  return static_cast<unsigned>(std::clamp(seconds, 0, kMaxTimerSeconds)) * 1000u;
}

PresentationController::PresentationController(PresentationRequests& requests,
                                               const PresentationClock& clock)
    : out_(requests), clock_(clock) {}

void PresentationController::Handle(const Event& event) {
  std::visit([this](const auto& e) { On(e); }, event);
}

// --- Events ----------------------------------------------------------------------------

// Steps 6 to 10 of the dialog's initialisation: the playback window exists now.
void PresentationController::On(const Opened& e) {
  CueNext();
  if (e.startPlay) {
    if (state_.timings.delayPlay == 0) {
      Start();
    } else {
      out_.ArmTimer(Timer::DelayedStart, SecondsToTimerMs(state_.timings.delayPlay));
    }
  }
  // 0 is "no power-off"; so is any hour below it (-1 would otherwise match the
  // local hour of a clock that cannot tell the time).
  state_.powerOffHour = e.powerOffHour;
  if (state_.powerOffHour <= 0) return;
  if (state_.powerOffHour == 24) state_.powerOffHour = 0;
  out_.ArmTimer(Timer::PowerOff, kPowerOffCheckMs);
}

void PresentationController::On(const StartPressed&) { Start(); }

// The trigger: cuts a standby clip off with the next sensor clip, prolongs a sensor clip,
// continues the sensor sequence during the wait.
void PresentationController::On(const PresenceKey& e) {
  // The sensor fired, whatever the presentation does with it: a controller asking for the
  // status learns that the sensor still works.
  state_.triggered = true;
  state_.lastTrigger = clock_.Now();
  if (!state_.visible) return;
  if (e.playerPaused) return;
  StopSensorWait();
  out_.KillTimer(Timer::PresenceHold);
  state_.presence = 1;
  if (state_.sensorClip == 0) {
    state_.sensorClip = 1;
    PlayNextSensorClip();
    CueNext();
  }
  out_.ArmTimer(Timer::PresenceHold, SecondsToTimerMs(state_.timings.resetComSecond));
}

void PresentationController::On(const ClipEnded& e) {
  // A report about a clip that is no longer on screen decides nothing.
  if (e.clip != state_.currentId) return;
  ClipDone();
}

// A clip that cannot be played counts as ended after a short black pause, so the ring goes on
// past it, and a ring of nothing but bad clips waits instead of spinning.
void PresentationController::On(const ClipFailed& e) {
  if (e.clip != state_.currentId) return;
  state_.failedId = e.clip;
  out_.ArmTimer(Timer::FailedClip, kFailedClipPauseMs);
}

// The window has stopped the player and hides itself when this returns; presence, the ring
// indexes and timers 1 and 2 stay as they are.
void PresentationController::On(const OperatorEsc&) {
  state_.sensorClip = 0;
  state_.visible = false;
  state_.currentSlot = 0;
  state_.currentId = 0;
  out_.ShowDialog();
}

// The sensor ring starts over and presence ends; then the clip-done rules decide what plays.
void PresentationController::On(const RemoteStop&) {
  out_.GoBlack();
  state_.currentId = 0;
  state_.playIndex = 0;
  state_.presence = 0;
  ClipDone();
}

void PresentationController::On(const TimerFired& e) {
  switch (e.timer) {
    case Timer::PresenceHold:
      state_.presence = 0;
      out_.KillTimer(Timer::PresenceHold);
      break;
    case Timer::SensorWait:  // the wait is over: back to standby, the sensor ring from slot 1
      state_.playIndex = 0;
      StopSensorWait();
      if (state_.visible) PlayNextWaitClip();
      state_.presence = 0;
      state_.sensorClip = 0;
      CueNext();
      break;
    case Timer::FailedClip:
      out_.KillTimer(Timer::FailedClip);
      // Only if nothing else was opened or stopped during the pause.
      if (std::exchange(state_.failedId, 0) == state_.currentId) ClipDone();
      break;
    case Timer::DelayedStart:
      out_.KillTimer(Timer::DelayedStart);
      Start();
      break;
    case Timer::PowerOff:
      CheckPowerOff();
      break;
  }
}

// The rings take part as they now are; what can come next is named again.
void PresentationController::On(const SlotsChanged&) { CueNext(); }

// --- The rules the events share ---------------------------------------------------------

void PresentationController::Start() {
  if (state_.waitList[0].empty()) {
    out_.ShowMessage(L"至少得在第一行添加待机视频");
    return;
  }
  if (state_.playList[0].empty()) {
    out_.ShowMessage(L"至少得在第一行添加感应视频");
    return;
  }
  if (state_.visible) return;
  state_.waitIndex = 0;
  state_.playIndex = 0;
  PlayNextWaitClip();
  state_.visible = true;
  out_.ShowPlayback();
  CueNext();
}

// The clip ended, a failed clip's pause is over, or a remote stop came.
void PresentationController::ClipDone() {
  state_.currentSlot = 0;
  if (state_.presence == 1) {
    if (state_.visible) PlayNextSensorClip();
    state_.sensorClip = 1;
  } else if (state_.sensorClip == 1) {
    StartSensorWait();  // no clip: the screen stays black
    state_.sensorClip = 0;
  } else {
    if (state_.visible) PlayNextWaitClip();
    state_.sensorClip = 0;
  }
  CueNext();
}

void PresentationController::PlayClip(const std::wstring& path, int slot) {
  state_.currentSlot = path.empty() ? 0 : slot;
  state_.currentClip = path;
  state_.currentId = out_.Play(path);
}

// The index ends one past the slot taken: its number.
void PresentationController::PlayNextWaitClip() {
  const std::wstring clip = NextWaitClip();
  PlayClip(clip, state_.waitIndex);
}

void PresentationController::PlayNextSensorClip() {
  const std::wstring clip = NextPlayClip();
  PlayClip(clip, state_.playIndex);
}

void PresentationController::StartSensorWait() {
  state_.sensorWait = true;
  out_.ArmTimer(Timer::SensorWait, SecondsToTimerMs(state_.timings.waitTime));
}

void PresentationController::StopSensorWait() {
  state_.sensorWait = false;
  out_.KillTimer(Timer::SensorWait);
}

// Only the hour counts; one attempt, a refused request is not repeated.
void PresentationController::CheckPowerOff() {
  if (clock_.LocalHour() != state_.powerOffHour) return;
  out_.KillTimer(Timer::PowerOff);
  out_.PowerOff(state_.powerOffHour);
}

// Names the clips that can come next, without moving any index: the standby clip the ring
// would pick and the sensor clip a trigger (or held presence) would pick. Named after every
// change even when the list is the same: the player takes a clip out of its cues when it
// opens it, and in a ring of one clip the clip just opened is also the next one.
void PresentationController::CueNext() {
  int waitIndex = state_.waitIndex;
  int playIndex = state_.playIndex;
  std::vector<std::wstring> next;
  for (const std::wstring& path :
       {NextClip(state_.waitList, waitIndex), NextClip(state_.playList, playIndex)}) {
    if (!path.empty() && std::find(next.begin(), next.end(), path) == next.end()) {
      next.push_back(path);
    }
  }
  out_.Cue(next);
}

// --- Rings and status ------------------------------------------------------------------

std::wstring PresentationController::NextWaitClip() {
  return NextClip(state_.waitList, state_.waitIndex);
}

std::wstring PresentationController::NextPlayClip() {
  return NextClip(state_.playList, state_.playIndex);
}

PresentationStatus PresentationController::Status(bool clipRunning) const {
  PresentationStatus status;
  const bool clipOnScreen = state_.currentSlot > 0 && clipRunning;
  if (!state_.visible) {
    status.state = L"dialog";
  } else if (state_.sensorWait) {
    status.state = L"wait";
  } else if (!clipOnScreen) {
    status.state = L"stopped";
  } else {
    status.state = state_.sensorClip == 1 ? L"sensor" : L"standby";
  }
  if (state_.visible && clipOnScreen) {
    status.clipPath = state_.currentClip;
    status.slot = state_.currentSlot;
  }
  status.presence = state_.presence == 1;
  status.lastTriggerS =
      state_.triggered ? std::chrono::duration_cast<std::chrono::seconds>(clock_.Now() -
                                                                          state_.lastTrigger)
                             .count()
                       : -1;
  return status;
}

}  // namespace presentation
