// DirectShow backend: the message-only window that carries filter-graph events to the UI
// thread.
#include "graph_event_window.h"

#include <utility>

namespace playback::detail {
namespace {
constexpr wchar_t kClassName[] = L"OrvantaPlayerGraphEvents";
}  // namespace

GraphEventWindow::GraphEventWindow(std::function<void()> onGraphEvent)
    : m_onGraphEvent(std::move(onGraphEvent)) {}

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
  return true;
}

LRESULT CALLBACK GraphEventWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == kGraphEventMessage) {
    auto* self = reinterpret_cast<GraphEventWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) self->m_onGraphEvent();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace playback::detail
