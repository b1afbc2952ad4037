// DirectShow drawing into a real video window under Wine: a cued clip's first picture is
// on the screen as soon as OpenFile returns and the loop has handled what was queued,
// switch after switch. (short.mpg is left out: Wine stamps an MPEG clip's pictures from
// ~0.5 s on and ends it at the container's length, so that clip never shows a picture.)
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "filter_graph.h"
#include "framework/wnd.h"
#include "playback/av_player.h"
#include "support/clip_colour.h"
#include "support/notify_sink.h"
#include "support/player_window_fixture.h"
#include "support/test_clips.h"
#include "support/window_test_support.h"

namespace {

using playback::detail::FilterGraph;
using playback::testing::CentreColour;
using playback::testing::ClipPath;
using playback::testing::Looks;
using namespace std::chrono_literals;

constexpr unsigned long kGreen = 0x008000;    // long.mpg
constexpr unsigned long kBlue = 0x0000FF;     // short.mp4
constexpr unsigned long kYellow = 0xFFFF00;   // short.avi
constexpr unsigned long kMagenta = 0xFF00FF;  // short.wmv

class DShowCueWindowTest : public playback::testing::PlayerWindowTest {};

TEST_F(DShowCueWindowTest, ACuedClipsFirstPictureIsUpAtTheSwitch) {
  ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
  ASSERT_TRUE(playback::testing::RunUntil([&] { return Looks(Centre(), kGreen); }, 30s));

  const struct {
    const wchar_t* clip;
    unsigned long colour;
  } switches[] = {{L"short.mp4", kBlue},
                  {L"short.avi", kYellow},
                  {L"long.mpg", kGreen},
                  {L"short.wmv", kMagenta},
                  {L"short.mp4", kBlue}};
  for (const auto& next : switches) {
    SCOPED_TRACE(testing::Message() << "to colour " << std::hex << next.colour);
    player.Cue({ClipPath(next.clip)});
    ASSERT_TRUE(
        playback::testing::RunUntil([] { return FilterGraph::ReadyAtStartCount() == 1; }, 30s));
    ASSERT_TRUE(player.OpenFile(ClipPath(next.clip).c_str(), 1));
    // Only what is queued now: no waiting for a picture to come.
    playback::testing::RunUntil([] { return false; }, 0ms);
    EXPECT_TRUE(Looks(Centre(), next.colour)) << std::hex << Centre();
    // Let it play a little before the next switch.
    const double from = player.GetPosition();
    ASSERT_TRUE(playback::testing::RunUntil(
        [&] { return player.GetPosition() > from + 0.2 || player.GetPlayState() == PS_ENDED; },
        30s));
  }
}

}  // namespace
