// PresentationController: what plays when, in one place, and the scheduled power-off. Plain C++:
// no window, no framework, no settings file. Typed events go in through Handle(); what the
// screen, the timers and the system must do comes out as requests through
// PresentationRequests. The main dialog (COrvantaDlg) owns one and adapts: it turns its window
// messages into events and carries the requests out with window calls.
//
// The state: the two rings and their indexes, presence (P), the sensor
// flag (S), whether the playback window shows (V), the wait of timer 2, the delayed start of
// timer 4, the scheduled power-off of timer 5, the clip on screen and what to cue next.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace presentation {

inline constexpr int kRingSlots = 5;
// The id the playback window's reports carry for a clip (the player's CurrentClip()).
using ClipId = std::intptr_t;

// The main dialog's timers, by their numbers (the TIMER_ constants of COrvantaDlg).
enum class Timer : unsigned {
  PresenceHold = 1,  // TIMER_PRESENCE_HOLD: presence lapses
  SensorWait = 2,    // TIMER_SENSOR_WAIT: the black wait before standby resumes
  FailedClip = 3,    // TIMER_FAILED_CLIP: the black pause after a clip that could not play
  DelayedStart = 4,  // TIMER_DELAYED_START: the automatic start after DelayPlay
  PowerOff = 5,      // TIMER_POWER_OFF: the minute check of the power-off hour
};

inline constexpr unsigned kFailedClipPauseMs = 1000;
inline constexpr unsigned kPowerOffCheckMs = 60000;
// Longest timer a setting can ask for: one day. Settings outside 0..kMaxTimerSeconds are
// clamped when a timer starts, so a hand-edited value can neither hold presence for weeks
// (negative) nor wrap to a fraction of a second (huge).
inline constexpr int kMaxTimerSeconds = 86400;
unsigned SecondsToTimerMs(int seconds);

// The time the controller asks about: a steady clock for "seconds since the last trigger",
// and the local hour (0..23, -1 when unknown) for the power-off check.
class PresentationClock {
 public:
  virtual std::chrono::steady_clock::time_point Now() const = 0;
  virtual int LocalHour() const = 0;

 protected:
  ~PresentationClock() = default;
};

// --- Events ----------------------------------------------------------------------------

// The dialog has opened (its slots and timings are set): cue, start at once or after the
// delay when StartPlay is set, arm the power-off check when an hour is set.
struct Opened {
  bool startPlay = false;
  int powerOffHour = 0;  // as read: 0 none, 24 midnight
};
struct StartPressed {};  // button 1001
// A presence hot key (Shift+[ or Enter). The playback window tells whether its player is
// paused: a paused presentation ignores visitors.
struct PresenceKey {
  bool playerPaused = false;
};
struct ClipEnded {  // the clip on screen played to its end (the window hid its surface)
  ClipId clip = 0;
};
struct ClipFailed {  // the clip could not be played (the window hid its surface)
  ClipId clip = 0;
};
struct OperatorEsc {};  // Esc on the playback window: player stopped, window hiding
struct RemoteStop {};   // a controller's "stop"
struct TimerFired {
  Timer timer;
};
struct SlotsChanged {};  // the playlist editor changed a slot
using Event = std::variant<Opened, StartPressed, PresenceKey, ClipEnded, ClipFailed, OperatorEsc,
                           RemoteStop, TimerFired, SlotsChanged>;

// --- Requests --------------------------------------------------------------------------

class PresentationRequests {
 public:
  // Open this clip and play it, showing the video surface (nothing for an empty path).
  // Returns the id the window's reports about it will carry.
  virtual ClipId Play(const std::wstring& path) = 0;
  // Prepare these clips, the ones that can come next (possibly empty).
  virtual void Cue(const std::vector<std::wstring>& next) = 0;
  // Hide the video surface and stop the player: the screen goes black.
  virtual void GoBlack() = 0;
  // Hide the mouse cursor and show the playback window.
  virtual void ShowPlayback() = 0;
  // Show the main dialog and bring it to the foreground.
  virtual void ShowDialog() = 0;
  // A message box owned by the dialog, caption "提示".
  virtual void ShowMessage(const wchar_t* text) = 0;
  virtual void ArmTimer(Timer timer, unsigned ms) = 0;
  virtual void KillTimer(Timer timer) = 0;
  // The power-off hour has come: ask the system, once, to switch the computer off.
  virtual void PowerOff(int hour) = 0;

 protected:
  ~PresentationRequests() = default;
};

// --- State -----------------------------------------------------------------------------

// Timings of [config], in seconds.
struct Timings {
  int waitTime = 20;        // m_nWaitTime
  int resetComSecond = 10;  // m_nResetComSecond
  int delayPlay = 0;        // m_nDelayPlay
};

// Everything the controller decides on. Public because the members of COrvantaDlg are
// these fields (the dialog names them by reference): the editor writes the rings, the
// settings dialog the timings.
struct PresentationState {
  std::wstring waitList[kRingSlots];  // m_strWaitList, the standby ring
  std::wstring playList[kRingSlots];  // m_strPlayList, the sensor ring
  int waitIndex = 0;                  // m_nWaitIndex
  int playIndex = 0;                  // m_nPlayIndex
  int presence = 0;                   // m_bPresence (P)
  int sensorClip = 0;                 // m_bSensorClip (S)
  bool visible = false;               // V: the playback window shows
  bool sensorWait = false;            // timer 2 runs
  Timings timings;
  int powerOffHour = 0;  // m_nPowerOffHour, 0..23 while timer 5 runs
  // The clip on screen: its slot (0 when none), its path and its id.
  int currentSlot = 0;
  std::wstring currentClip;
  ClipId currentId = 0;
  ClipId failedId = 0;  // the clip whose failure pause (timer 3) runs, 0 when none
  bool triggered = false;  // a presence key came since the start
  std::chrono::steady_clock::time_point lastTrigger{};
};

// What the status reply says about the presentation.
struct PresentationStatus {
  const wchar_t* state = L"dialog";  // dialog, standby, sensor, wait, stopped
  std::wstring clipPath;             // the clip on screen, empty when none
  int slot = 0;
  bool presence = false;
  long long lastTriggerS = -1;
};

class PresentationController {
 public:
  PresentationController(PresentationRequests& requests, const PresentationClock& clock);

  void Handle(const Event& event);

  PresentationState& State() { return state_; }
  const PresentationState& State() const { return state_; }

  // `clipRunning`: the player has a clip open that is opening, playing or paused.
  PresentationStatus Status(bool clipRunning) const;

  // Ring selection: round-robin from the ring's index, skipping empty slots; the
  // index ends one past the slot taken. A ring whose slots are all empty yields "".
  std::wstring NextWaitClip();
  std::wstring NextPlayClip();

 private:
  void On(const Opened& e);
  void On(const StartPressed&);
  void On(const PresenceKey& e);
  void On(const ClipEnded& e);
  void On(const ClipFailed& e);
  void On(const OperatorEsc&);
  void On(const RemoteStop&);
  void On(const TimerFired& e);
  void On(const SlotsChanged&);

  void Start();
  void ClipDone();
  void PlayClip(const std::wstring& path, int slot);
  void PlayNextWaitClip();
  void PlayNextSensorClip();
  void StartSensorWait();
  void StopSensorWait();
  void CheckPowerOff();
  void CueNext();

  PresentationRequests& out_;
  const PresentationClock& clock_;
  PresentationState state_;
};

}  // namespace presentation
