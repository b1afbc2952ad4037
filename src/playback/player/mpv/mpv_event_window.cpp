// mpv backend: libmpv's wakeups as a message posted to a hidden window on the UI thread.
#include "mpv_event_window.h"

#include <utility>

#include "framework/messages.h"

namespace playback::detail {

namespace {
constexpr UINT_PTR kTickTimer = 1;
}  // namespace

MpvEventWindow::MpvEventWindow(std::function<void()> onWake, std::function<void()> onTick)
    : m_onWake(std::move(onWake)), m_onTick(std::move(onTick)) {}

MpvEventWindow::~MpvEventWindow() {
  m_target = nullptr;
  DestroyWindow();
}

bool MpvEventWindow::Make() {
  if (GetSafeHwnd() != nullptr) return true;
  // A hidden top-level window with no parent: it needs none, and stays off the screen.
  if (!Create(nullptr, L"PlayerEvents", WS_POPUP, RECT{0, 0, 1, 1}, nullptr, 0)) return false;
  m_target = GetSafeHwnd();
  SetTimer(kTickTimer, kTickMs);
  return true;
}

void MpvEventWindow::Wake() {
  if (m_pending.exchange(true)) return;
  const HWND target = m_target;
  if (target == nullptr || !fw::PostMessageTo(target, kWakeMessage, 0, 0)) m_pending = false;
}

LRESULT MpvEventWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTickTimer) {
    if (m_onTick) m_onTick();
    return 0;
  }
  if (message != kWakeMessage) return CWnd::WindowProc(message, wParam, lParam);
  // Cleared before the run: a wake made while the handler drains posts a new run.
  m_pending = false;
  if (m_onWake) m_onWake();
  return 0;
}

}  // namespace playback::detail
