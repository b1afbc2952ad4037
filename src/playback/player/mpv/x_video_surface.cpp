// mpv backend (Linux): the X child windows each libmpv core draws into.
#include "x_video_surface.h"

#include <utility>

#include <X11/Xlibint.h>
#include <X11/extensions/Xdamage.h>

namespace playback::detail {
namespace {

// Every request on the connection concerns our own windows; one that fails (its window went
// with the video window) has nothing left to do.
int DropError(Display*, xError*, XExtCodes*, int* result) {
  *result = 0;
  return 1;  // handled: the process's error handler is not called
}

}  // namespace

XDisplayHandle OpenSurfaceConnection() {
  XDisplayHandle display(XOpenDisplay(nullptr));
  if (!display) return display;
  // A hook of the connection's own, so the process-wide error handler stays as it is.
  if (XExtCodes* codes = XAddExtension(display.get())) {
    XESetError(display.get(), codes->extension, &DropError);
  }
  return display;
}

int DamageNoticeType(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 1;
  int minor = 1;
  if (display == nullptr || !XDamageQueryExtension(display, &eventBase, &errorBase) ||
      !XDamageQueryVersion(display, &major, &minor)) {
    return -1;
  }
  return eventBase + XDamageNotify;
}

void WatchSize(Display* display, ::Window window) {
  XSelectInput(display, window, StructureNotifyMask);
  XFlush(display);
}

::Window DrawnWindow(const XEvent& event, int damageType) {
  if (damageType < 0 || event.type != damageType) return 0;
  const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
  // One drawing that touched several rectangles is told as several notices, all but the last
  // marked as having more to come: the last one counts.
  return notice.more ? 0 : notice.drawable;
}

XVideoSurface::XVideoSurface(Display* display, ::Window parent, int damageType)
    : m_display(display), m_parent(parent) {
  if (m_display == nullptr || m_parent == 0) return;
  XSetWindowAttributes attributes{};
  // No background: a window raised before its core has drawn into it shows what was on
  // screen there (the clip before) rather than a black flash.
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  // The server keeps the picture of a covered window (where it supports backing store):
  // a cued clip's first picture is up the moment its window is raised, without waiting for
  // libmpv to draw it again (which it does only with its next frame once running).
  attributes.backing_store = Always;
  m_window =
      XCreateWindow(m_display, m_parent, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixmap | CWBorderPixel | CWBackingStore, &attributes);
  // Every drawing is told (raw rectangles): a count of pictures, not a region to repair.
  if (damageType >= 0) m_damage = XDamageCreate(m_display, m_window, XDamageReportRawRectangles);
  FitToParent();
  // The window must exist on the server before libmpv's own connection uses its id.
  XSync(m_display, False);
}

XVideoSurface::~XVideoSurface() { Release(); }

XVideoSurface::XVideoSurface(XVideoSurface&& other) noexcept
    : m_display(std::exchange(other.m_display, nullptr)),
      m_parent(std::exchange(other.m_parent, 0)),
      m_window(std::exchange(other.m_window, 0)),
      m_damage(std::exchange(other.m_damage, 0)),
      m_width(other.m_width),
      m_height(other.m_height) {}

XVideoSurface& XVideoSurface::operator=(XVideoSurface&& other) noexcept {
  if (this != &other) {
    Release();
    m_display = std::exchange(other.m_display, nullptr);
    m_parent = std::exchange(other.m_parent, 0);
    m_window = std::exchange(other.m_window, 0);
    m_damage = std::exchange(other.m_damage, 0);
    m_width = other.m_width;
    m_height = other.m_height;
  }
  return *this;
}

void XVideoSurface::Release() {
  if (m_damage != 0) XDamageDestroy(m_display, m_damage);
  m_damage = 0;
  if (m_window != 0) {
    XDestroyWindow(m_display, m_window);
    // Waited for: the window is gone when this returns, and a failure is dealt with here.
    XSync(m_display, False);
  }
  m_window = 0;
}

void XVideoSurface::FitToParent() {
  if (m_window == 0) return;
  ::Window root = 0;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  if (!XGetGeometry(m_display, m_parent, &root, &x, &y, &width, &height, &border, &depth)) return;
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  XMoveResizeWindow(m_display, m_window, 0, 0, width, height);
  XFlush(m_display);
}

void XVideoSurface::ShowOnTop() {
  if (m_window == 0) return;
  XMapRaised(m_display, m_window);
  XFlush(m_display);
}

void XVideoSurface::ShowBeneath() {
  if (m_window == 0) return;
  XLowerWindow(m_display, m_window);
  XMapWindow(m_display, m_window);
  XFlush(m_display);
}

void XVideoSurface::Hide() {
  if (m_window == 0) return;
  XUnmapWindow(m_display, m_window);
  XFlush(m_display);
}

}  // namespace playback::detail
