// GTK backend: the X connection GDK uses, and trapping of X errors. An X error that is not
// trapped ends a GTK program, so every X request of ours runs inside an XErrorTrap.
#pragma once

#include <gdk/gdkx.h>

namespace fw::gtk {

// GDK's X connection and its root window (null / 0 without an X display).
Display* XDisplayOf();
::Window XRootWindowOf();

// Traps X errors for its lifetime; Failed() syncs with the server and tells whether any
// request made inside the trap failed (then the trap is re-armed for later requests).
class XErrorTrap {
 public:
  XErrorTrap();
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  bool Failed();

 private:
  GdkDisplay* display_;
};

}  // namespace fw::gtk
