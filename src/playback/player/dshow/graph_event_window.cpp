// DirectShow backend: the message-only window that carries filter-graph events, the worker's
// results, ticks and frame wake-ups to the UI thread.
#include "graph_event_window.h"

#include <utility>

namespace playback::detail {
namespace {
constexpr wchar_t kClassName[] = L"OrvantaPlayerGraphEvents";
constexpr UINT_PTR kFrameTimerId = 1;
constexpr UINT_PTR kTickTimerId = 2;
}  // namespace

GraphEventWindow::GraphEventWindow(std::function<void()> onEvents, std::function<void()> onTick)
    : m_onEvents(std::move(onEvents)), m_onTick(std::move(onTick)) {}

GraphEventWindow::~GraphEventWindow() {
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
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetTimer(m_hwnd, kTickTimerId, kTickMs, nullptr);
  return true;
}

void GraphEventWindow::Wake() {
  if (m_hwnd) PostMessageW(m_hwnd, kGraphEventMessage, 0, 0);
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
      self->m_onEvents();
      return 0;
    case WM_TIMER:
      if (wParam == kTickTimerId) self->m_onTick();
      // The frame timer: nothing to do, the wake-up itself lets the loop hand the pictures on.
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace playback::detail
