// Reads what the X server shows in the middle of a window, on a connection of its own
// (Xlib stays out of the other files: its macros clash with the window layer's names).
#pragma once

struct _XDisplay;

namespace bench {

class ScreenProbe {
 public:
  ScreenProbe();
  ~ScreenProbe();
  ScreenProbe(const ScreenProbe&) = delete;
  ScreenProbe& operator=(const ScreenProbe&) = delete;

  bool ok() const { return m_display != nullptr; }
  // The colour at the window's centre as 0xRRGGBB (0xFFFFFFFF when it cannot be read).
  unsigned long Centre(unsigned long window);

 private:
  ::_XDisplay* m_display;
};

}  // namespace bench
