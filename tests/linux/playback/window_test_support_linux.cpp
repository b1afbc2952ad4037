// The player-in-a-window test on Linux: the GTK backend tests' display, loop and pixel
// reading (GTK on $DISPLAY, the GLib loop, the X server's pixels on a connection of the
// test's own).
#include "framework/native_window.h"
#include "gtk_test_support.h"
#include "support/window_test_support.h"

namespace playback::testing {

bool InitDisplay() { return gtktest::InitGtk(); }

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return gtktest::PumpUntil(done, timeout);
}

unsigned long CentreColour(HWND window) {
  const unsigned long id = fw::GetNativeWindowId(window);
  gtktest::XConnection x;
  const gtktest::XConnection::Geometry g = x.GeometryOf(id);
  if (id == 0 || !g.viewable) return 0xFFFFFFFF;
  return x.PixelAt(id, g.width / 2, g.height / 2);
}

}  // namespace playback::testing
