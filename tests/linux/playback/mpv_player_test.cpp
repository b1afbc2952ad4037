// The mpv player headless (no output): opening, the one end-of-media notification per
// played file, replacing and stopping without one, pausing, seeking, playing again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/utf8.h"
#include "playback/av_player.h"
#include "support/headless_player_fixture.h"
#include "support/test_clips.h"

namespace {

using playback::testing::ClipPath;

// mpv's wakeups come as WM_PLAYER_WAKEUP through the window layer's queue.
class MpvPlayerTest : public playback::testing::HeadlessPlayerTest {
 protected:
  bool RunUntilPlaying() {
    return RunUntil(
        [&] { return player.GetPlayState() == PS_PLAYING && player.GetPosition() > 0; });
  }
};

TEST_F(MpvPlayerTest, EachFormatPlaysToItsEndWithOneNotification) {
  int ends = 0;
  for (const wchar_t* clip : {L"short.mpg", L"short.mp4"}) {
    SCOPED_TRACE(platform::ToUtf8(clip));
    ASSERT_TRUE(Open(clip));
    EXPECT_TRUE(player.GetPlayState() == PS_OPENING || player.GetPlayState() == PS_PLAYING);
    ASSERT_TRUE(RunUntilEnds(++ends));
    // A second notification for the same end would already count here.
    EXPECT_EQ(player.GetPlayState(), PS_ENDED);
    EXPECT_EQ(sink.EndsOfMedia(), ends);
  }
  EXPECT_EQ(sink.received, (std::vector<WPARAM>{PN_END_OF_MEDIA, PN_END_OF_MEDIA}));
  EXPECT_TRUE(video.received.empty());
}

TEST_F(MpvPlayerTest, TheEndHandlerOpensTheNextClipAndItsEndCountsToo) {
  const std::vector<const wchar_t*> clips = {L"short.mp4", L"short.mpg", L"short.mp4"};
  size_t next = 1;
  sink.onNotify = [&] {
    if (next < clips.size()) Open(clips[next++]);
  };
  ASSERT_TRUE(Open(clips[0]));
  ASSERT_TRUE(RunUntilEnds(3));
  EXPECT_EQ(next, clips.size());
  EXPECT_EQ(player.GetPlayState(), PS_ENDED);
  EXPECT_EQ(sink.EndsOfMedia(), 3);
}

TEST_F(MpvPlayerTest, AFileReplacedBeforeItsEndSendsNothing) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilPlaying());
  ASSERT_TRUE(Open(L"short.mpg"));
  // Replaced again before the core has even started it.
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(Open(L"short.mp4"));
  ASSERT_TRUE(RunUntilEnds(1));
  EXPECT_EQ(player.GetPlayState(), PS_ENDED) << "the one notification is the last file's";
  // And a stopped file is no end either: only the next file's end arrives.
  ASSERT_TRUE(Open(L"short.mpg"));
  player.Stop();
  EXPECT_EQ(player.GetPlayState(), PS_STOPPED);
  ASSERT_TRUE(Open(L"short.mp4"));
  ASSERT_TRUE(RunUntilEnds(2));
  EXPECT_EQ(player.GetPlayState(), PS_ENDED);
  EXPECT_EQ(sink.EndsOfMedia(), 2);
}

TEST_F(MpvPlayerTest, PauseHoldsTheFileUntilPlay) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilPlaying());
  player.Pause();
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED);
  const double pausedAt = player.GetPosition();
  player.Play();
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  EXPECT_TRUE(RunUntil([&] { return player.GetPosition() > pausedAt; }));

  // Paused while still opening: it opens paused.
  ASSERT_TRUE(Open(L"short.mpg"));
  player.Pause();
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED);
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mp4").c_str(), 0));
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED) << "play 0 opens paused";
  player.Play();
  ASSERT_TRUE(RunUntilEnds(1));
  EXPECT_EQ(player.GetPlayState(), PS_ENDED);
}

TEST_F(MpvPlayerTest, SeekingMovesTenSecondsEitherWay) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilPlaying());
  player.SeekForward();
  EXPECT_TRUE(RunUntil([&] { return player.GetPosition() >= 10.0; }));
  player.SeekBackward();
  EXPECT_TRUE(RunUntil([&] { return player.GetPosition() < 10.0; }));
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
}

TEST_F(MpvPlayerTest, PlayStartsAStoppedOrEndedFileAgain) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilPlaying());
  player.Stop();
  EXPECT_EQ(player.GetPlayState(), PS_STOPPED);
  EXPECT_EQ(player.GetPosition(), 0.0);
  player.Play();
  EXPECT_TRUE(RunUntilPlaying());

  ASSERT_TRUE(Open(L"short.mpg"));
  ASSERT_TRUE(RunUntilEnds(1));
  player.Play();
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  ASSERT_TRUE(RunUntilEnds(2)) << "played to its end once more";
  EXPECT_EQ(player.GetPlayState(), PS_ENDED);
}

TEST_F(MpvPlayerTest, AMissingFileIsAnErrorAndNoEnd) {
  ASSERT_TRUE(Open(L"long.mpg"));
  EXPECT_FALSE(Open(L"missing.mpg"));
  EXPECT_EQ(player.GetPlayState(), PS_ERROR);
  player.Play();
  EXPECT_EQ(player.GetPlayState(), PS_ERROR);
  ASSERT_TRUE(Open(L"short.mpg"));
  ASSERT_TRUE(RunUntilEnds(1));
  EXPECT_EQ(sink.EndsOfMedia(), 1);
}

}  // namespace
