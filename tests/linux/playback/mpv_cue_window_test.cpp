// The mpv player's cued clips on screen (GTK on X): a cued clip stays out of sight while
// the current one plays, and once opened its picture fills the video window; the old
// clip's window goes, and plain opens still draw into the same place.
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include "framework/native_window.h"
#include "framework/wnd.h"
#include "gtk_test_support.h"
#include "mpv_core_census.h"
#include "playback/av_player.h"
#include "playback/testing/player_probe.h"
#include "support/clip_colour.h"
#include "support/notify_sink.h"
#include "support/player_window_fixture.h"
#include "support/test_clips.h"
#include "support/window_test_support.h"

namespace {

using playback::detail::TakeMpvCoreCensus;
using playback::testing::CentreColour;
using playback::testing::ClipPath;
using playback::testing::Looks;
using playback::testing::NotifySink;
using namespace std::chrono_literals;

constexpr unsigned long kGreen = 0x008000;  // long.mpg
constexpr unsigned long kBlue = 0x0000FF;   // short.mp4
constexpr unsigned long kRed = 0xFF0000;    // short.mpg

class MpvCueWindowTest : public playback::testing::PlayerWindowTest {
 protected:
  // Small at first: the video window grows after SetHWND, as the playback window's does.
  RECT InitialVideoRect() const override { return RECT{0, 0, 100, 100}; }
};

TEST_F(MpvCueWindowTest, ACuedClipShowsOnlyOnceOpenedAndFillsTheVideoWindow) {
  // The video window grows after SetHWND, as the playback window's does: the clips fill
  // it all the same.
  video.MoveWindow(0, 0, 320, 240);
  ASSERT_TRUE(RunUntil([&] {
    return gtktest::XConnection().GeometryOf(fw::GetNativeWindowId(video.GetSafeHwnd())).width ==
           320;
  }));
  ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
  ASSERT_TRUE(Shows(kGreen)) << std::hex << CentreColour(video.GetSafeHwnd());
  player.Cue({ClipPath(L"short.mp4"), ClipPath(L"short.mpg")});
  ASSERT_TRUE(RunUntil([&] { return playback::testing::CuesReady() == 2; }));
  EXPECT_TRUE(Looks(CentreColour(video.GetSafeHwnd()), kGreen))
      << "a cue showed: " << std::hex << CentreColour(video.GetSafeHwnd());

  // The screen goes from the old clip straight to the cued one's first picture: nothing
  // else (black) shows between them.
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mp4").c_str(), 1));
  std::vector<unsigned long> between;
  EXPECT_TRUE(RunUntil([&] {
    const unsigned long rgb = CentreColour(video.GetSafeHwnd());
    if (!Looks(rgb, kGreen) && !Looks(rgb, kBlue)) between.push_back(rgb);
    return Looks(rgb, kBlue);
  })) << std::hex
      << CentreColour(video.GetSafeHwnd());
  EXPECT_TRUE(between.empty()) << std::hex << between.front();
  ASSERT_TRUE(RunUntil([&] { return window->EndsOfMedia() == 1; }));
  EXPECT_TRUE(Looks(CentreColour(video.GetSafeHwnd()), kBlue)) << "the last picture stays up";

  // The X server counts the pictures drawn into each clip's window.
  EXPECT_GE(player.GetFramesDrawn(), 1);

  // Opened paused, the cue shows its first picture.
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mpg").c_str(), 0));
  EXPECT_TRUE(Shows(kRed)) << std::hex << CentreColour(video.GetSafeHwnd());
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED);

  // Not cued: opened in the current core, on top as before.
  ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
  EXPECT_TRUE(Shows(kGreen)) << std::hex << CentreColour(video.GetSafeHwnd());
  EXPECT_EQ(window->received, std::vector<WPARAM>{PN_END_OF_MEDIA});
}

TEST_F(MpvCueWindowTest, ClosedBeforeTheVideoWindowGoesAndStartedAgainInAnother) {
  // At exit the playback window closes the player before its video child is destroyed: a
  // core whose window vanished under it could end the process.
  ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
  player.Cue({ClipPath(L"short.mp4"), ClipPath(L"short.mpg")});
  ASSERT_TRUE(RunUntil([&] { return TakeMpvCoreCensus().holdingFiles == 3; }));
  player.Close();
  EXPECT_EQ(TakeMpvCoreCensus().alive, 0) << "every core ended";
  ASSERT_TRUE(video.DestroyWindow());
  gdk_display_sync(gdk_display_get_default());  // gone on the server, not only in GTK

  fw::CWnd other;
  ASSERT_TRUE(other.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, RECT{0, 0, 320, 240},
                           &*window, 30001));
  player.SetHWND(other.GetSafeHwnd(), window->GetSafeHwnd());
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mpg").c_str(), 1));
  EXPECT_TRUE(RunUntil([&] { return Looks(CentreColour(other.GetSafeHwnd()), kRed); }));
  EXPECT_TRUE(RunUntil([&] { return window->EndsOfMedia() == 1; }));
  player.Close();
}

}  // namespace
