// GTK backend: GDK's X connection and X error traps.
#include "x11_gtk.h"

namespace fw::gtk {

Display* XDisplayOf() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  return GDK_DISPLAY_XDISPLAY(display);
}

::Window XRootWindowOf() {
  Display* display = XDisplayOf();
  return display != nullptr ? DefaultRootWindow(display) : 0;
}

XErrorTrap::XErrorTrap() : display_(gdk_display_get_default()) {
  if (display_ != nullptr) gdk_x11_display_error_trap_push(display_);
}

XErrorTrap::~XErrorTrap() {
  if (display_ != nullptr) gdk_x11_display_error_trap_pop_ignored(display_);
}

bool XErrorTrap::Failed() {
  if (display_ == nullptr) return true;
  // pop waits for the replies of every request made inside the trap.
  const int error = gdk_x11_display_error_trap_pop(display_);
  gdk_x11_display_error_trap_push(display_);
  return error != 0;
}

}  // namespace fw::gtk
