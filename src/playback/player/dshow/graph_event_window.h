// A hidden message-only window of the UI thread that the filter graph signals when it has
// queued events; the handler given then drains them on the UI thread.
#pragma once

#include <functional>

#include <windows.h>

namespace playback::detail {

class GraphEventWindow {
 public:
  static constexpr UINT kGraphEventMessage = WM_APP + 1;

  explicit GraphEventWindow(std::function<void()> onGraphEvent);
  ~GraphEventWindow();
  GraphEventWindow(const GraphEventWindow&) = delete;
  GraphEventWindow& operator=(const GraphEventWindow&) = delete;

  // Makes the window on the calling thread (once); false when it cannot be made.
  bool Create();
  HWND hwnd() const { return m_hwnd; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  std::function<void()> m_onGraphEvent;
  HWND m_hwnd = nullptr;
};

}  // namespace playback::detail
