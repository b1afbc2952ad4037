// mpv backend (Linux): plain X windows laid over the video window, one per libmpv core, so
// that a prepared clip can be put on screen by raising its window: a cued clip's window
// lies mapped beneath the current one, its first picture drawn and kept by the server. They are
// made on a connection of the backend's own, on which X errors are harmless: a window the
// server already destroyed (with the video window, at exit) must not end the program.
#pragma once

#include <cstdint>
#include <memory>

#include <X11/Xlib.h>

namespace playback::detail {

struct XDisplayClose {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using XDisplayHandle = std::unique_ptr<Display, XDisplayClose>;

// A connection of our own to the default display whose errors are dropped instead of
// reaching the process's error handler (Xlib's default one ends the process, and libmpv
// puts that one back when a core's video output closes). Null when there is no display.
XDisplayHandle OpenSurfaceConnection();

// Asks the server to tell our connection when the window changes size.
void WatchSize(Display* display, ::Window window);
// Whether the watched window changed size since the last call: reads the events queued on
// the connection, never waits for the server.
bool SizeChanged(Display* display, ::Window window);

// A child of the video window, filling it. It has no background of its own: until its core
// draws, it shows what was on screen where it lies.
// Unmapped when made.
class XVideoSurface {
 public:
  XVideoSurface() = default;
  XVideoSurface(Display* display, ::Window parent);
  ~XVideoSurface();
  XVideoSurface(XVideoSurface&& other) noexcept;
  XVideoSurface& operator=(XVideoSurface&& other) noexcept;
  XVideoSurface(const XVideoSurface&) = delete;
  XVideoSurface& operator=(const XVideoSurface&) = delete;

  // The X window id, 0 when none was made.
  std::uintptr_t id() const { return m_window; }
  // Follows the video window's size (it may have changed since the last call).
  void FitToParent();
  // On top of its siblings, visible.
  void ShowOnTop();
  // Mapped beneath its siblings: drawn into, out of sight while any sibling covers it.
  void ShowBeneath();
  void Hide();

 private:
  void Release();

  Display* m_display = nullptr;
  ::Window m_parent = 0;
  ::Window m_window = 0;
  unsigned int m_width = 0;
  unsigned int m_height = 0;
};

}  // namespace playback::detail
