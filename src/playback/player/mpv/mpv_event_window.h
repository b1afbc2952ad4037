// mpv backend: a hidden window of the window layer that carries libmpv's wakeups to the UI
// thread. libmpv calls Wake from its own threads; the window layer's cross-thread post
// brings one message to the window, whose handler then drains the cores' events there.
// Its timer ticks run the backend's housekeeping on the same thread.
#pragma once

#include <atomic>
#include <functional>

#include "base/types.h"
#include "framework/wnd.h"

namespace playback::detail {

class MpvEventWindow final : public fw::CWnd {
 public:
  // Private to this window.
  static constexpr UINT kWakeMessage = WM_USER + 100;

  static constexpr UINT kTickMs = 100;

  MpvEventWindow(std::function<void()> onWake, std::function<void()> onTick);
  ~MpvEventWindow() override;

  // UI thread, once; false when the window layer cannot make a window.
  bool Make();
  // Any thread. Wakes made before the handler has run are merged into one run.
  void Wake();
  // The shape of mpv_set_wakeup_callback's function, with this window as its data.
  static void WakeCallback(void* window) { static_cast<MpvEventWindow*>(window)->Wake(); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::function<void()> m_onWake;
  std::function<void()> m_onTick;
  std::atomic<HWND> m_target{nullptr};
  std::atomic<bool> m_pending{false};
};

}  // namespace playback::detail
