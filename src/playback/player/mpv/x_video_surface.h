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

// The type of the server's damage notices on the connection (each drawing into a watched
// window: the pictures that really reach the screen), or -1 when the server cannot tell.
int DamageNoticeType(Display* display);

// Asks the server to tell our connection when the window changes size.
void WatchSize(Display* display, ::Window window);

// What the events queued on the connection told since the last read.
struct SurfaceNews {
  bool sizeChanged = false;  // the watched window changed size
};
// Reads the events queued on the connection, never waiting for the server: a change of the
// watched window's size, and each drawing into a surface window, given to `drawn`.
template <typename Drawn>
SurfaceNews ReadSurfaceEvents(Display* display, ::Window watched, int damageType, Drawn&& drawn);

// A child of the video window, filling it. It has no background of its own: until its core
// draws, it shows what was on screen where it lies.
// Unmapped when made.
class XVideoSurface {
 public:
  XVideoSurface() = default;
  // With a damage notice type (DamageNoticeType), each drawing into the window is reported.
  XVideoSurface(Display* display, ::Window parent, int damageType = -1);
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
  XID m_damage = 0;  // the server's record of drawing into the window, 0 when not asked for
  unsigned int m_width = 0;
  unsigned int m_height = 0;
};

// The drawable a queued event reports drawing into, or 0 for any other event (or a notice
// of more rectangles of one drawing still to come).
::Window DrawnWindow(const XEvent& event, int damageType);

template <typename Drawn>
SurfaceNews ReadSurfaceEvents(Display* display, ::Window watched, int damageType, Drawn&& drawn) {
  SurfaceNews news;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == watched) {
      news.sizeChanged = true;
    } else if (const ::Window window = DrawnWindow(event, damageType); window != 0) {
      drawn(window);
    }
  }
  return news;
}

}  // namespace playback::detail
