// The conformance driver of the GTK backend: GTK on $DISPLAY, the GLib loop pumped, real
// time for timers, and the applied widget visibility as the screen.
#include <gtest/gtest.h>

#include "conformance_driver.h"
#include "framework/gtk/gtk_backend.h"
#include "gtk_test_support.h"

namespace fwconf {

void SetUpBackend() { ASSERT_TRUE(gtktest::InitGtk()) << "these tests need an X display"; }

void TearDownBackend() {
  gtktest::PumpFor(std::chrono::milliseconds(20));  // let GTK finish with destroyed windows
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return gtktest::PumpUntil(done, timeout);
}

void LetTimePass(std::chrono::milliseconds duration) { gtktest::PumpFor(duration); }

int ScreenHideCount(HWND window) { return fw::gtk::ScreenHideCount(window); }

}  // namespace fwconf
