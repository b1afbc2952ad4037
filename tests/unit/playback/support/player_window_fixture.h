// The player drawing into a real video child of a top-level window of the platform's window
// layer (GTK on X, Win32 under Wine), away from the screen's corner so that video drawn
// anywhere else misses; the top-level window is the player's notify window.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "framework/wnd.h"
#include "playback/av_player.h"
#include "support/clip_colour.h"
#include "support/notify_sink.h"
#include "support/window_test_support.h"

namespace playback::testing {

class PlayerWindowTest : public ::testing::Test {
 protected:
  // Where the video child starts; the test may move it later.
  virtual RECT InitialVideoRect() const { return RECT{0, 0, 320, 240}; }

  void SetUp() override {
    ASSERT_TRUE(InitDisplay()) << "needs a display";
    window.emplace(WS_POPUP | WS_VISIBLE, RECT{400, 300, 720, 540});
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    ASSERT_TRUE(video.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, InitialVideoRect(),
                             &*window, 30000));
    ASSERT_TRUE(player.Init());
    player.SetHWND(video.GetSafeHwnd(), window->GetSafeHwnd());
    player.Volume(20);
  }
  void TearDown() override { player.Stop(); }

  bool RunUntil(const std::function<bool()>& done) {
    return playback::testing::RunUntil(done, std::chrono::seconds(30));
  }
  unsigned long Centre() { return CentreColour(video.GetSafeHwnd()); }
  bool Shows(unsigned long colour) {
    return RunUntil([&] { return Looks(Centre(), colour); });
  }

  std::optional<NotifySink> window;  // made in SetUp, once the display is ready
  fw::CWnd video;
  CAVPlayer player;
};

}  // namespace playback::testing
