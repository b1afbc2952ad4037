// GTK backend: ShowRunningInstanceWindow. Another process's hidden GTK window cannot be
// mapped from outside, so the second instance finds the first one's top-level window by its
// exact _NET_WM_NAME (skipping windows of its own process by _NET_WM_PID) and sends it a
// client message; the first instance shows and presents the window itself.
#include "running_instance_gtk.h"

#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <unistd.h>

#include "framework/system.h"
#include "platform/utf8.h"
#include "window_record_gtk.h"
#include "x11_gtk.h"

namespace fw::gtk {
namespace {

constexpr const char* kPresentAtomName = "_ORVANTA_PRESENT";

Atom AtomOf(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The property's bytes, or nothing when the window has no such property of that type.
bool ReadProperty(Display* display, ::Window window, Atom property, Atom type, std::string& out) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                         &count, &remaining, &data) != Success) {
    return false;
  }
  const bool found = data != nullptr && actualType == type;
  if (found) {
    const std::size_t bytes = format == 32 ? count * sizeof(long) : count * (format / 8);
    out.assign(reinterpret_cast<const char*>(data), bytes);
  }
  if (data != nullptr) XFree(data);
  return found;
}

long WindowPid(Display* display, ::Window window) {
  std::string value;
  if (!ReadProperty(display, window, AtomOf(display, "_NET_WM_PID"), XA_CARDINAL, value) ||
      value.size() < sizeof(long)) {
    return 0;
  }
  return *reinterpret_cast<const long*>(value.data());
}

// Top-level client windows: the root's children and, under a reparenting window manager,
// their children.
std::vector<::Window> CandidateWindows(Display* display) {
  std::vector<::Window> out;
  ::Window rootReturn = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count)) {
    return out;
  }
  for (unsigned int i = 0; i < count; ++i) {
    out.push_back(children[i]);
    ::Window* inner = nullptr;
    unsigned int innerCount = 0;
    if (XQueryTree(display, children[i], &rootReturn, &parent, &inner, &innerCount)) {
      out.insert(out.end(), inner, inner + innerCount);
      if (inner != nullptr) XFree(inner);
    }
  }
  if (children != nullptr) XFree(children);
  return out;
}

GdkFilterReturn OnClientMessage(GdkXEvent* xevent, GdkEvent*, gpointer) {
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type != ClientMessage) return GDK_FILTER_CONTINUE;
  Display* display = XDisplayOf();
  if (display == nullptr || event->xclient.message_type != AtomOf(display, kPresentAtomName)) {
    return GDK_FILTER_CONTINUE;
  }
  for (WindowRecord* r : LiveRecords()) {
    if (r->kind != RecordKind::Toplevel || r->object == nullptr) continue;
    GdkWindow* window = gtk_widget_get_window(r->widget);
    if (window == nullptr || GDK_WINDOW_XID(window) != event->xclient.window) continue;
    // A minimised window is shown but stays minimised.
    const bool iconic = r->object->IsIconic();
    constexpr int kShowNoActivate = 8;
    r->object->ShowWindow(iconic ? kShowNoActivate : SW_SHOW);
  }
  return GDK_FILTER_REMOVE;
}

}  // namespace

void EnsurePresentRequestHandler() {
  static bool installed = false;
  if (installed || XDisplayOf() == nullptr) return;
  gdk_window_add_filter(nullptr, &OnClientMessage, nullptr);
  installed = true;
}

}  // namespace fw::gtk

namespace fw {

bool ShowRunningInstanceWindow(const wchar_t* title) {
  Display* display = gtk::XDisplayOf();
  if (display == nullptr || title == nullptr) return false;
  const std::string wanted = platform::ToUtf8(title);
  gtk::XErrorTrap trap;  // windows may vanish while we look at them
  const Atom name = gtk::AtomOf(display, "_NET_WM_NAME");
  const Atom utf8 = gtk::AtomOf(display, "UTF8_STRING");
  const long ownPid = static_cast<long>(getpid());
  for (const ::Window window : gtk::CandidateWindows(display)) {
    std::string value;
    if (!gtk::ReadProperty(display, window, name, utf8, value) || value != wanted) continue;
    if (gtk::WindowPid(display, window) == ownPid) continue;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = gtk::AtomOf(display, gtk::kPresentAtomName);
    event.xclient.format = 32;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return true;
  }
  return false;
}

}  // namespace fw
