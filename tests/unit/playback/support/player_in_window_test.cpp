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
 protected:
  // Turns the message loop for a while (the renderer draws meanwhile).
  void RunFor(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    RunUntil([&] { return std::chrono::steady_clock::now() >= until; });
  }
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

namespace {

TEST_F(PlayerInWindowTest, FramesDrawnCountThePicturesOfTheClipOnScreen) {
  EXPECT_EQ(player.GetFramesDrawn(), 0) << "no clip on screen";
  ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
  ASSERT_TRUE(Shows(kGreen)) << std::hex << CentreColour(video.GetSafeHwnd());
  long long playing = 0;
  // A 25 frames/s clip: a second of playing draws many pictures.
  ASSERT_TRUE(RunUntil([&] { return (playing = player.GetFramesDrawn()) >= 10 || playing < 0; }));
  if (playing < 0) {
    // Wine's Video Renderer keeps no count (it has no IQualProp); Windows' own does.
    GTEST_SKIP() << "this renderer does not count the pictures it draws";
  }
  ASSERT_TRUE(RunUntil([&] { return player.GetFramesDrawn() >= playing + 10; }))
      << "the count stood still while the clip played: " << player.GetFramesDrawn();

  // Paused, nothing new is drawn: the count stands still (once the last picture is in).
  player.Pause();
  RunFor(300ms);
  const long long paused = player.GetFramesDrawn();
  RunFor(700ms);
  EXPECT_EQ(player.GetFramesDrawn(), paused);

  // The next clip counts its own pictures from its start.
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mp4").c_str(), 1));
  ASSERT_TRUE(Shows(kBlue)) << std::hex << CentreColour(video.GetSafeHwnd());
  ASSERT_TRUE(RunUntil([&] { return window->EndsOfMedia() == 1; }));
  const long long shortClip = player.GetFramesDrawn();
  EXPECT_GE(shortClip, 1);
  EXPECT_LT(shortClip, paused) << "counted on from the clip before";
}

}  // namespace
