/*
 * Fetches a single pixel per call over its own X connection, opened at construction and closed at
 * destruction.
 */
#include "screen_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace bench {

ScreenProbe::ScreenProbe() : m_display(XOpenDisplay(nullptr)) {}

ScreenProbe::~ScreenProbe() {
  if (m_display) XCloseDisplay(m_display);
}

unsigned long ScreenProbe::Centre(unsigned long window) {
  XWindowAttributes attributes{};
  if (!m_display || !XGetWindowAttributes(m_display, window, &attributes)) return 0xFFFFFFFF;
  XImage* image = XGetImage(m_display, window, attributes.width / 2, attributes.height / 2, 1, 1,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return 0xFFFFFFFF;
  // With only 24 bits kept, a colour that was read never equals the failure value 0xFFFFFFFF.
  const unsigned long rgb = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return rgb;
}

}  // namespace bench
