// Helpers for the GTK backend's tests on a real X display: GTK start-up, pumping the GLib
// loop until a condition holds, and real input through the XTest extension on a connection
// of the test's own.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>

#include <gtk/gtk.h>

#include "base/types.h"

struct _XDisplay;  // Xlib's Display

namespace gtktest {

// Initialises GTK once on $DISPLAY; false without a display.
bool InitGtk();

// Runs the GLib loop until done() holds or the timeout passes; returns done().
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));
// Runs the GLib loop for a while (to let something that must NOT happen have its chance).
void PumpFor(std::chrono::milliseconds duration);

// Waits until the window is mapped, laid out and has the keyboard focus.
bool WaitForFocus(HWND window);

// An X connection of the test's own (Xlib stays out of the test sources: its macros clash
// with GoogleTest's names). Key symbols are the XK_ values of <X11/keysym.h>.
class XConnection {
 public:
  XConnection();
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  // Real key presses and clicks, through the X server like a keyboard and mouse (XTest).
  // Presses the modifiers, taps the key, releases the modifiers.
  void Tap(unsigned long keysym, std::initializer_list<unsigned long> modifiers = {});
  void Type(const std::string& asciiText);
  // A left click in the middle of the widget.
  void Click(GtkWidget* widget);
  bool NumLockOn();

  int ScreenWidth();
  int ScreenHeight();
  struct Geometry {
    int rootX, rootY, width, height;
    bool viewable;
    unsigned long parent;
  };
  Geometry GeometryOf(unsigned long window);
  // The window's place among the root window's children, bottom first (-1: not one).
  int StackPosition(unsigned long window);
  // The pixel at (x, y) of an X window, as 0xRRGGBB.
  unsigned long PixelAt(unsigned long window, int x, int y);

  // Passive grabs held by this connection, as another program would hold a hot key.
  // GrabKey: true when every variant was granted (false: another client holds one).
  bool GrabKey(unsigned long keysym, unsigned int xModifiers,
               std::initializer_list<unsigned int> lockVariants);
  void UngrabKey(unsigned long keysym, unsigned int xModifiers,
                 std::initializer_list<unsigned int> lockVariants);

 private:
  ::_XDisplay* display_;
};

// X modifier masks for GrabKey (Xlib's values).
constexpr unsigned int kShiftMask = 1u << 0;
constexpr unsigned int kLockMask = 1u << 1;
constexpr unsigned int kMod2Mask = 1u << 4;

}  // namespace gtktest
