// DirectShow backend: the per-clip child window of the video window.
#include "video_surface.h"

namespace playback::detail {
namespace {

// Create makes the child hidden, ShowOnTop fits it to its parent and raises it, and Hide leaves it
// in place for the next showing; the destructor destroys it.
constexpr wchar_t kClassName[] = L"OrvantaClipSurface";

bool RegisterSurfaceClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kClassName;
  // Every player of the process shares the class.
  return RegisterClassExW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right - client.left, client.bottom - client.top};
}

}  // namespace

VideoSurface::~VideoSurface() {
  if (m_hwnd) DestroyWindow(m_hwnd);
}

bool VideoSurface::Create(HWND videoWindow) {
  // A later call keeps the first window, even for another videoWindow.
  if (m_hwnd) return true;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!videoWindow || !RegisterSurfaceClass(instance)) return false;
  const SIZE size = ClientSize(videoWindow);
  // Without WS_VISIBLE it stays hidden until ShowOnTop; WS_CLIPSIBLINGS keeps it from painting
  // over a sibling above it.
  m_hwnd = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                           size.cx, size.cy, videoWindow, nullptr, instance, nullptr);
  return m_hwnd != nullptr;
}

bool VideoSurface::ShowOnTop() {
  if (!m_hwnd) return false;
  const SIZE wanted = ClientSize(GetParent(m_hwnd));
  // Read before SetWindowPos, which brings the child to the wanted size: a 1280x720 child under a
  // 1920x1080 parent gives true, and the next call false.
  const SIZE now = ClientSize(m_hwnd);
  SetWindowPos(m_hwnd, HWND_TOP, 0, 0, wanted.cx, wanted.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  return wanted.cx != now.cx || wanted.cy != now.cy;
}

void VideoSurface::Hide() {
  if (m_hwnd) ShowWindow(m_hwnd, SW_HIDE);
}

}  // namespace playback::detail
