// The player-in-a-window test on Windows: the win32 window layer's loop, and the pixel on
// the screen at the centre of the window.
#include <windows.h>

#include "framework/win32/win32_backend.h"
#include "support/window_test_support.h"

namespace playback::testing {

bool InitDisplay() { return true; }

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return fw::win32::PumpUntil(done, timeout);
}

unsigned long CentreColour(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return 0xFFFFFFFF;
  HDC screen = GetDC(nullptr);
  const COLORREF colour =
      GetPixel(screen, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  ReleaseDC(nullptr, screen);
  if (colour == CLR_INVALID) return 0xFFFFFFFF;
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

}  // namespace playback::testing
