/*
 * Pumps the GLib main loop on demand and acts as keyboard, mouse and rival client on a second X
 * connection. PumpFor and WaitForFocus both rest on PumpUntil, which dispatches GTK's events in
 * the calling thread. XConnection talks to the X server directly, so its input reaches GTK once
 * the loop is pumped afterwards, and its queries show the server's state rather than GTK's. Input
 * and grab changes end with XSync, so the server has handled them on return.
 */
#include "gtk_test_support.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "framework/gtk/gtk_backend.h"

namespace gtktest {

bool InitGtk() {
  static const bool ok = [] {
    // Set before GTK starts, so that GSettings keeps its values in memory and the user's stored
    // settings stay out of the tests.
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return ok;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A ticking source, so that a blocking iteration wakes up to look at the clock.
  const guint tick = g_timeout_add(
      5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(tick);
  // Asked again after the loop, so a condition met by the last iteration still counts.
  return done();
}

void PumpFor(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  PumpUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, duration * 2);
}

bool WaitForFocus(HWND window) {
  return PumpUntil([&] {
    GtkWidget* widget = fw::gtk::WidgetOf(window);
    return widget != nullptr && gtk_widget_get_mapped(widget) &&
           gtk_window_has_toplevel_focus(GTK_WINDOW(widget));
  });
}

XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {}

XConnection::~XConnection() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

namespace {

void Key(Display* display, unsigned long keysym, bool press) {
  // XTest takes a key position, not a symbol: the modifiers held at that moment decide what the
  // key produces.
  const KeyCode code = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
}

// Collects BadAccess errors of one connection while a request batch is synced; Xlib's error
// handler is process-wide, so GDK's own handler is put back at once.
int g_errors = 0;
Display* g_watched = nullptr;
int CountErrors(Display* display, XErrorEvent*) {
  if (display == g_watched) ++g_errors;
  return 0;
}

}  // namespace

void XConnection::Tap(unsigned long keysym, std::initializer_list<unsigned long> modifiers) {
  for (const unsigned long m : modifiers) Key(display_, m, true);
  Key(display_, keysym, true);
  Key(display_, keysym, false);
  for (const unsigned long m : modifiers) Key(display_, m, false);
  XSync(display_, False);
}

void XConnection::Type(const std::string& asciiText) {
  for (const char c : asciiText) {
    const char name[2] = {c, 0};
    // Letters and digits are their own key symbol names, but the space is named "space", so its
    // symbol is given directly.
    Tap(c == ' ' ? XK_space : XStringToKeysym(name));
  }
}

void XConnection::Click(GtkWidget* widget) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  int x = 0;
  int y = 0;
  gtk_widget_translate_coordinates(widget, toplevel, gtk_widget_get_allocated_width(widget) / 2,
                                   gtk_widget_get_allocated_height(widget) / 2, &x, &y);
  int originX = 0;
  int originY = 0;
  // Adds the toplevel's place on the screen: a widget centre at (35, 17) in a window at (100, 50)
  // is clicked at (135, 67).
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &originX, &originY);
  XTestFakeMotionEvent(display_, -1, originX + x, originY + y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

bool XConnection::NumLockOn() {
  XkbStateRec state{};
  XkbGetState(display_, XkbUseCoreKbd, &state);
  return (state.locked_mods & Mod2Mask) != 0;
}

int XConnection::ScreenWidth() { return DisplayWidth(display_, DefaultScreen(display_)); }

int XConnection::ScreenHeight() { return DisplayHeight(display_, DefaultScreen(display_)); }

XConnection::Geometry XConnection::GeometryOf(unsigned long window) {
  Geometry g{};
  ::Window root = 0;
  ::Window child = 0;
  int x = 0;
  int y = 0;
  unsigned int w = 0;
  unsigned int h = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  XGetGeometry(display_, window, &root, &x, &y, &w, &h, &border, &depth);
  // XGetGeometry's position is relative to the parent, so the root coordinates come from
  // translating the window's own (0, 0).
  XTranslateCoordinates(display_, window, root, 0, 0, &g.rootX, &g.rootY, &child);
  g.width = static_cast<int>(w);
  g.height = static_cast<int>(h);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  g.viewable = attributes.map_state == IsViewable;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, window, &root, &parent, &children, &count) && children != nullptr) {
    XFree(children);
  }
  g.parent = parent;
  return g;
}

int XConnection::StackPosition(unsigned long window) {
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  int position = -1;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) {
      // XQueryTree lists direct children from bottom to top, so the index is the stacking
      // position.
      if (children[i] == window) position = static_cast<int>(i);
    }
    if (children != nullptr) XFree(children);
  }
  return position;
}

unsigned long XConnection::PixelAt(unsigned long window, int x, int y) {
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  // Lies outside the 24-bit range of a masked pixel, so callers can tell it from a colour.
  if (image == nullptr) return 0xFFFFFFFF;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

bool XConnection::GrabKey(unsigned long keysym, unsigned int xModifiers,
                          std::initializer_list<unsigned int> lockVariants) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  // Delivers the errors of earlier requests to the previous handler, so they are not counted as
  // failed grabs.
  XSync(display_, False);
  g_errors = 0;
  g_watched = display_;
  const auto previous = XSetErrorHandler(&CountErrors);
  for (const unsigned int lock : lockVariants) {
    // A passive grab matches the exact modifier state, so each lock combination needs its own:
    // Shift (1) with variants 0, 2 and 16 grabs masks 1, 3 and 17.
    XGrabKey(display_, code, xModifiers | lock, DefaultRootWindow(display_), False, GrabModeAsync,
             GrabModeAsync);
  }
  // Grab errors arrive asynchronously; this waits for them while CountErrors is still installed.
  XSync(display_, False);
  XSetErrorHandler(previous);
  g_watched = nullptr;
  // All or nothing: after one refusal the granted variants are released too; another client's grab
  // is not affected.
  if (g_errors != 0) UngrabKey(keysym, xModifiers, lockVariants);
  return g_errors == 0;
}

void XConnection::UngrabKey(unsigned long keysym, unsigned int xModifiers,
                            std::initializer_list<unsigned int> lockVariants) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  for (const unsigned int lock : lockVariants) {
    XUngrabKey(display_, code, xModifiers | lock, DefaultRootWindow(display_));
  }
  XSync(display_, False);
}

}  // namespace gtktest
