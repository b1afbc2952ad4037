// A hidden message-only window of the UI thread: the filter graphs signal it when they have
// queued events, the player's worker wakes it when a result waits, a tick runs the player's
// housekeeping, and while a clip plays a frame timer's wake-ups make the UI thread's loop
// turn often enough for every picture of the plain Video Renderer to reach the screen
// (under Wine its pictures show only while the owner thread handles messages).
#pragma once

#include <functional>

#include <windows.h>

namespace playback::detail {

class GraphEventWindow {
 public:
  static constexpr UINT kGraphEventMessage = WM_APP + 1;
  // Below a frame's time at 50 pictures a second.
  static constexpr UINT kFrameTimerMs = 15;
  static constexpr UINT kTickMs = 100;

  GraphEventWindow(std::function<void()> onEvents, std::function<void()> onTick);
  ~GraphEventWindow();
  GraphEventWindow(const GraphEventWindow&) = delete;
  GraphEventWindow& operator=(const GraphEventWindow&) = delete;

  // Makes the window on the calling thread (once); false when it cannot be made.
  bool Create();
  HWND hwnd() const { return m_hwnd; }
  // Any thread: onEvents runs on the UI thread soon.
  void Wake();
  void SetFrameTimer(bool on);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  std::function<void()> m_onEvents;
  std::function<void()> m_onTick;
  HWND m_hwnd = nullptr;
  bool m_timerOn = false;
};

}  // namespace playback::detail
