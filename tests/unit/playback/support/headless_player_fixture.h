// The fixture of each real backend's headless tests: the player given the null window
// backend's windows (no native window, so no picture and no sound), clips by name, and a
// loop that runs the backend's own event delivery and the window layer's queue until a
// condition holds. A backend's test derives and says how its library's events arrive.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "framework/null/null_backend.h"
#include "playback/av_player.h"
#include "support/notify_sink.h"
#include "support/test_clips.h"

namespace playback::testing {

class HeadlessPlayerTest : public ::testing::Test {
 protected:
  HeadlessPlayerTest() { fw::null::Reset(); }

  void SetUp() override {
    ASSERT_TRUE(player.Init());
    player.SetHWND(video.GetSafeHwnd(), sink.GetSafeHwnd());
    player.Volume(50);
  }

  // Runs on the UI thread whatever the media library has signalled so far.
  virtual void DeliverLibraryEvents() = 0;

  bool RunUntil(const std::function<bool()>& done) {
    return fw::null::PumpUntil(
        [&] {
          DeliverLibraryEvents();
          return done();
        },
        std::chrono::seconds(30));
  }

  bool Open(const std::wstring& clip) { return player.OpenFile(ClipPath(clip).c_str(), 1); }

  bool RunUntilEnds(int count) {
    return RunUntil([&] { return sink.EndsOfMedia() >= count; });
  }

  NotifySink video;
  NotifySink sink;
  CAVPlayer player;
};

}  // namespace playback::testing
