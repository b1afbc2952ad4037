// The player drawing into a real video child window of the platform's window layer (GTK
// on X, or Win32 under Wine): each clip's colour shows in the middle of the window while it
// plays and stays after its end, and the end reaches the notify window through the window
// layer's message loop. Built by tests/linux/playback and tests/win32/playback.
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "framework/wnd.h"
#include "playback/av_player.h"
#include "support/clip_colour.h"
#include "support/notify_sink.h"
#include "support/player_window_fixture.h"
#include "support/test_clips.h"
#include "support/window_test_support.h"

namespace {

using playback::testing::CentreColour;
using playback::testing::ClipPath;
using playback::testing::Looks;
using playback::testing::NotifySink;
using namespace std::chrono_literals;

constexpr unsigned long kGreen = 0x008000;  // long.mpg
constexpr unsigned long kBlue = 0x0000FF;   // short.mp4

class PlayerInWindowTest : public playback::testing::PlayerWindowTest {
};

TEST_F(PlayerInWindowTest, TheClipShowsInTheVideoWindowAndItsEndReachesTheNotifyWindow) {
  ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
  EXPECT_TRUE(Shows(kGreen)) << std::hex << CentreColour(video.GetSafeHwnd());

  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mp4").c_str(), 1));
  ASSERT_TRUE(RunUntil([&] { return window->EndsOfMedia() == 1; }));
  EXPECT_EQ(player.GetPlayState(), PS_ENDED);
  EXPECT_TRUE(Looks(CentreColour(video.GetSafeHwnd()), kBlue))
      << "the last picture stays up: " << std::hex << CentreColour(video.GetSafeHwnd());
  EXPECT_EQ(window->received, std::vector<WPARAM>{PN_END_OF_MEDIA});

  // Stopping ends the video output; the next file brings it back.
  player.Stop();
  ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
  EXPECT_TRUE(Shows(kGreen)) << std::hex << CentreColour(video.GetSafeHwnd());
}

}  // namespace
