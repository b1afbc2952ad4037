// The player-in-a-window test on Linux: GTK on $DISPLAY, the GLib loop, and pixels read
// back from the X server on a connection of the test's own.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtk/gtk.h>

#include "framework/native_window.h"
#include "support/window_test_support.h"

namespace playback::testing {

bool InitDisplay() {
  static const bool ready = [] {
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return ready;
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A ticking source, so that a blocking iteration wakes up to look at the clock.
  const guint tick = g_timeout_add(
      5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline)
    g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);
  return done();
}

unsigned long CentreColour(HWND window) {
  const Window id = static_cast<Window>(fw::GetNativeWindowId(window));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || id == 0) return 0xFFFFFFFF;
  unsigned long rgb = 0xFFFFFFFF;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, id, &attributes) && attributes.map_state == IsViewable) {
    XImage* image = XGetImage(display, id, attributes.width / 2, attributes.height / 2, 1, 1,
                              AllPlanes, ZPixmap);
    if (image != nullptr) {
      rgb = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return rgb;
}

}  // namespace playback::testing
