// A hidden message-only window of the UI thread: the filter graphs signal it when they have
// queued events, the player's worker wakes it when it has results, the player posts itself
// steps of work that wait until a switch's new picture is up, and a regular tick runs the
// player's housekeeping. While a clip plays (or a picture is being prepared) a frame timer
// makes the UI thread's loop turn often enough for every picture of the plain Video Renderer
// to reach the screen (under Wine its pictures show only while the owner thread handles
// messages).
#pragma once

#include <functional>

#include <windows.h>

namespace playback::detail {

class GraphEventWindow {
 public:
  static constexpr UINT kGraphEventMessage = WM_APP + 1;
  static constexpr UINT kStepMessage = WM_APP + 2;
  // Below a frame's time at 50 pictures a second.
  static constexpr UINT kFrameTimerMs = 15;
  static constexpr UINT kTickMs = 100;

  // onTimer runs at every tick and every frame timer wake-up.
  GraphEventWindow(std::function<void()> onGraphEvent, std::function<void()> onStep,
                   std::function<void()> onTimer = {});
  ~GraphEventWindow();
  GraphEventWindow(const GraphEventWindow&) = delete;
  GraphEventWindow& operator=(const GraphEventWindow&) = delete;

  // Makes the window on the calling thread (once); false when it cannot be made.
  bool Create();
  HWND hwnd() const { return m_hwnd; }
  // Any thread: one call of onGraphEvent from the message loop.
  void Wake() const;
  // Asks for one call of onStep from the message loop (several asks before it runs: one).
  // While steps are held, the call comes when the hold ends.
  void PostStep();
  // No step runs for the next `ms` milliseconds: a switch's new picture reaches the screen
  // before any preparation (a rewind can keep the thread from handing it on for ~30 ms).
  void HoldSteps(UINT ms);
  void SetFrameTimer(bool on);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  std::function<void()> m_onGraphEvent;
  std::function<void()> m_onStep;
  std::function<void()> m_onTimer;
  HWND m_hwnd = nullptr;
  bool m_stepPosted = false;
  bool m_holding = false;      // steps wait for the hold timer
  bool m_stepWaiting = false;  // a step was asked for during the hold
  bool m_timerOn = false;
};

}  // namespace playback::detail
