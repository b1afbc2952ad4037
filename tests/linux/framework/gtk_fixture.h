// The fixture of the GTK backend's tests: GTK on $DISPLAY, the test templates registered,
// and message boxes recorded unless a test wants the real ones.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dialog_template.h"
#include "framework/message_box.h"
#include "gtk_test_dialog.h"
#include "gtk_test_support.h"

namespace gtktest {

struct RecordedBox {
  std::wstring text;
  std::wstring caption;
  UINT type;
};

class GtkBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitGtk()) << "these tests need an X display in $DISPLAY";
    fw::RegisterDialogTemplate(kTemplate);
    fw::RegisterDialogTemplate(kPopupTemplate);
    previousHook_ = fw::SetMessageBoxHook(
        [this](HWND, std::wstring_view text, std::wstring_view caption, UINT type) {
          boxes.push_back({std::wstring(text), std::wstring(caption), type});
          return IDOK;
        });
  }
  void TearDown() override {
    fw::SetMessageBoxHook(std::move(previousHook_));
    PumpFor(std::chrono::milliseconds(20));  // let GTK finish with destroyed windows
  }
  // The real message boxes from here on.
  void UseRealMessageBoxes() { fw::SetMessageBoxHook(nullptr); }

  std::vector<RecordedBox> boxes;

 private:
  fw::MessageBoxHook previousHook_;
};

}  // namespace gtktest
