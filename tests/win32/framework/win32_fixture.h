// The fixture of the win32 window-layer tests: templates registered, message boxes
// recorded, and a pump that runs the real message loop until a condition holds.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/message_box.h"
#include "framework/win32/win32_backend.h"
#include "win32_test_dialog.h"

namespace fwtest {

struct RecordedBox {
  std::wstring text, caption;
  UINT type;
};

class Win32Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWinTemplates();
    previous_ = fw::SetMessageBoxHook(
        [this](HWND, std::wstring_view text, std::wstring_view caption, UINT type) {
          boxes.push_back({std::wstring(text), std::wstring(caption), type});
          return IDOK;
        });
  }
  void TearDown() override { fw::SetMessageBoxHook(std::move(previous_)); }

  // Runs the UI thread's messages until done() holds (5 s at most).
  static bool Pump(const std::function<bool()>& done) {
    return fw::win32::PumpUntil(done, std::chrono::seconds(5));
  }
  // Runs whatever is queued now.
  static void PumpPending() {
    fw::win32::PumpUntil([] { return false; }, std::chrono::milliseconds(0));
  }
  static int Count(const std::vector<std::wstring>& events, const std::wstring& what) {
    return static_cast<int>(std::count(events.begin(), events.end(), what));
  }

  std::vector<RecordedBox> boxes;

 private:
  fw::MessageBoxHook previous_;
};

}  // namespace fwtest
