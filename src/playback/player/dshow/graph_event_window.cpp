// DirectShow backend: the message-only window that carries filter-graph events, the worker's
// results, held steps, ticks and frame wake-ups to the UI thread.
#include "graph_event_window.h"

#include <utility>

namespace playback::detail {
namespace {
constexpr wchar_t kClassName[] = L"OrvantaPlayerGraphEvents";
constexpr UINT_PTR kFrameTimerId = 1;
constexpr UINT_PTR kHoldTimerId = 2;
constexpr UINT_PTR kTickTimerId = 3;
}  // namespace

GraphEventWindow::GraphEventWindow(std::function<void()> onGraphEvent, std::function<void()> onStep,
                                   std::function<void()> onTimer)
    : m_onGraphEvent(std::move(onGraphEvent)),
      m_onStep(std::move(onStep)),
      m_onTimer(std::move(onTimer)) {}

GraphEventWindow::~GraphEventWindow() {
  // Windows drops the window's timers and its still queued messages with it, so no callback
  // reaches this object afterwards. DestroyWindow works only on the thread that made the window,
  // so destruction belongs on the thread that called Create.
  if (m_hwnd) DestroyWindow(m_hwnd);
}

bool GraphEventWindow::Create() {
  if (m_hwnd) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &GraphEventWindow::WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  // Every player of the process shares the class.
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return false;
  }
  m_hwnd = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           windowClass.hInstance, nullptr);
  if (!m_hwnd) return false;
  // Messages sent while CreateWindowExW runs find no pointer yet, and WindowProc leaves them to
  // DefWindowProcW.
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (m_onTimer) SetTimer(m_hwnd, kTickTimerId, kTickMs, nullptr);
  return true;
}

void GraphEventWindow::Wake() const {
  // Posting returns without waiting for the UI thread. Unlike steps, wake-ups are not merged:
  // three calls queue three messages.
  if (m_hwnd) PostMessageW(m_hwnd, kGraphEventMessage, 0, 0);
}

void GraphEventWindow::PostStep() {
  // Nothing is posted during a hold. The flag keeps the request, however often it is made, until
  // the hold timer ends.
  if (m_holding) {
    m_stepWaiting = true;
    return;
  }
  if (!m_hwnd || m_stepPosted) return;
  // If posting fails the flag stays false, so a later request tries again instead of waiting for a
  // message that never comes.
  m_stepPosted = PostMessageW(m_hwnd, kStepMessage, 0, 0) != FALSE;
}

void GraphEventWindow::HoldSteps(UINT ms) {
  if (!m_hwnd) return;
  // A later hold starts the time again.
  m_holding = SetTimer(m_hwnd, kHoldTimerId, ms, nullptr) != 0;
}

void GraphEventWindow::SetFrameTimer(bool on) {
  if (!m_hwnd || on == m_timerOn) return;
  if (on) {
    m_timerOn = SetTimer(m_hwnd, kFrameTimerId, kFrameTimerMs, nullptr) != 0;
  } else {
    KillTimer(m_hwnd, kFrameTimerId);
    m_timerOn = false;
  }
}

LRESULT CALLBACK GraphEventWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  auto* self = reinterpret_cast<GraphEventWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case kGraphEventMessage:
      self->m_onGraphEvent();
      return 0;
    case kStepMessage:
      // Cleared before the callback, so a step can ask for the next one from within m_onStep.
      self->m_stepPosted = false;
      if (self->m_holding) {
        self->m_stepWaiting = true;  // posted before the hold began
      } else {
        self->m_onStep();
      }
      return 0;
    case WM_TIMER:
      if (wParam == kHoldTimerId) {
        // A timer set by SetTimer repeats until killed, and a hold must end just once.
        KillTimer(hwnd, kHoldTimerId);
        // Must come before PostStep, which would otherwise only mark the step as waiting again,
        // with no timer left to release it.
        self->m_holding = false;
        if (std::exchange(self->m_stepWaiting, false)) self->PostStep();
        return 0;
      }
      // The frame timer's wake-up itself lets the loop hand the pictures on.
      if (self->m_onTimer) self->m_onTimer();
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace playback::detail
