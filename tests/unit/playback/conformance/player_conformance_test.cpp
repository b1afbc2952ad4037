// The contract every CAVPlayer keeps, run on each player (null, libmpv, DirectShow): one end
// notice per clip played to its end and none for a clip replaced or stopped, pause and play,
// seeking, playing a stopped or ended clip again, one failure notice for a file that cannot
// play, and cued clips (prepared silently, the one that plays when opened, let go when no
// longer named). Every notice carries the clip it is about.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "conformance/player_conformance_harness.h"
#include "playback/av_player.h"
#include "playback/testing/player_probe.h"
#include "support/headless_player_fixture.h"
#include "support/test_clips.h"

namespace {

using playback::testing::ClipPath;
using playback::testing::CuesReady;

// The notices with the clip each was about.
class ClipSink : public playback::testing::NotifySink {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLAYER_NOTIFY) notices.emplace_back(wParam, lParam);
    return NotifySink::WindowProc(message, wParam, lParam);
  }
  int Count(WPARAM code) const {
    int count = 0;
    for (const auto& notice : notices) count += notice.first == code ? 1 : 0;
    return count;
  }
  std::vector<std::pair<WPARAM, LPARAM>> notices;
};

class PlayerConformance : public playback::testing::HeadlessPlayerTest {
 protected:
  void SetUp() override {
    HeadlessPlayerTest::SetUp();
    player.SetHWND(video.GetSafeHwnd(), notices.GetSafeHwnd());
  }
  void DeliverLibraryEvents() override { playback::testing::DeliverLibraryEvents(); }

  bool RunUntilNotices(std::size_t count) {
    return RunUntil([&] { return notices.notices.size() >= count; });
  }
  bool RunUntilMoving() {
    return RunUntil(
        [&] { return player.GetPlayState() == PS_PLAYING && player.GetPosition() > 0; });
  }
  std::pair<WPARAM, LPARAM> Now(WPARAM code) const { return {code, player.CurrentClip()}; }

  ClipSink notices;
};

TEST_F(PlayerConformance, EachClipPlaysToItsEndWithOneNoticeAndTheEndHandlerMayOpenTheNext) {
  const std::vector<const wchar_t*> clips = {L"short.mpg", L"short.mp4", L"short.mpg"};
  std::size_t next = 1;
  notices.onNotify = [&] {
    if (next < clips.size()) Open(clips[next++]);
  };
  ASSERT_TRUE(Open(clips[0]));
  EXPECT_TRUE(player.GetPlayState() == PS_OPENING || player.GetPlayState() == PS_PLAYING);
  ASSERT_TRUE(RunUntilNotices(3));
  EXPECT_EQ(next, clips.size());
  EXPECT_EQ(player.GetPlayState(), PS_ENDED);
  EXPECT_EQ(notices.notices.back(), Now(PN_END_OF_MEDIA));
  // A second notice for the last end would show by the time a new clip is running.
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilMoving());
  EXPECT_EQ(notices.Count(PN_END_OF_MEDIA), 3);
  EXPECT_EQ(notices.notices.size(), 3u);
}

TEST_F(PlayerConformance, AClipReplacedOrStoppedBeforeItsEndSendsNothing) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilMoving());
  ASSERT_TRUE(Open(L"short.mpg"));
  // Replaced again before it has even started.
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(Open(L"short.mp4"));
  ASSERT_TRUE(RunUntilNotices(1));
  EXPECT_EQ(notices.notices.back(), Now(PN_END_OF_MEDIA)) << "the one notice is the last clip's";
  ASSERT_TRUE(Open(L"short.mpg"));
  player.Stop();
  EXPECT_EQ(player.GetPlayState(), PS_STOPPED);
  EXPECT_EQ(player.GetPosition(), 0.0);
  ASSERT_TRUE(Open(L"short.mp4"));
  ASSERT_TRUE(RunUntilNotices(2));
  EXPECT_EQ(notices.notices.back(), Now(PN_END_OF_MEDIA));
  EXPECT_EQ(notices.Count(PN_PLAY_FAILED), 0);
}

TEST_F(PlayerConformance, PauseHoldsTheClipUntilPlayAndPlayZeroOpensPaused) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilMoving());
  player.Pause();
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED);
  const double pausedAt = player.GetPosition();
  player.Play();
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  EXPECT_TRUE(RunUntil([&] { return player.GetPosition() > pausedAt; }));

  // Paused while still opening: it opens paused, and Play lets it run to its end.
  ASSERT_TRUE(Open(L"short.mpg"));
  player.Pause();
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED);
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mp4").c_str(), 0));
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED) << "play 0 opens paused";
  player.Play();
  ASSERT_TRUE(RunUntilNotices(1));
  EXPECT_EQ(notices.notices.back(), Now(PN_END_OF_MEDIA));
}

TEST_F(PlayerConformance, SeekingMovesTenSecondsEitherWay) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilMoving());
  player.SeekForward();
  EXPECT_TRUE(RunUntil([&] { return player.GetPosition() >= 10.0; }));
  player.SeekBackward();
  EXPECT_TRUE(RunUntil([&] { return player.GetPosition() < 10.0; }));
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
}

TEST_F(PlayerConformance, PlayStartsAStoppedOrEndedClipAgain) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilMoving());
  player.Stop();
  EXPECT_EQ(player.GetPlayState(), PS_STOPPED);
  player.Play();
  EXPECT_TRUE(RunUntilMoving());

  ASSERT_TRUE(Open(L"short.mpg"));
  ASSERT_TRUE(RunUntilNotices(1));
  player.Play();
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  ASSERT_TRUE(RunUntilNotices(2)) << "played to its end once more";
  EXPECT_EQ(player.GetPlayState(), PS_ENDED);
  EXPECT_EQ(notices.notices.back(), Now(PN_END_OF_MEDIA));
}

TEST_F(PlayerConformance, AFileThatCannotPlayIsOneFailureNoticeAndNoEnd) {
  std::vector<std::wstring> paths = playback::testing::UnplayablePaths();
  paths.emplace_back(L"");
  std::size_t expected = 0;
  for (const std::wstring& path : paths) {
    SCOPED_TRACE(testing::Message() << "path " << std::string(path.begin(), path.end()));
    ASSERT_TRUE(Open(L"long.mpg"));
    const bool accepted = player.OpenFile(path.c_str(), 1);
    if (path.empty()) {
      EXPECT_FALSE(accepted) << "nothing to open";
    }
    ASSERT_TRUE(RunUntilNotices(++expected));
    EXPECT_EQ(notices.notices.back(), Now(PN_PLAY_FAILED));
    EXPECT_EQ(player.GetPlayState(), PS_ERROR);
    EXPECT_EQ(player.GetPosition(), 0.0);
    // Play tries it again, and tells of it only once.
    player.Play();
  }
  // Playable files still play, and nothing else came.
  ASSERT_TRUE(Open(L"short.mpg"));
  ASSERT_TRUE(RunUntilNotices(++expected));
  EXPECT_EQ(notices.notices.back(), Now(PN_END_OF_MEDIA));
  EXPECT_EQ(notices.Count(PN_PLAY_FAILED), static_cast<int>(paths.size()));
}

TEST_F(PlayerConformance, ACuedClipWaitsSilentlyAndIsTheOneThatPlaysWhenOpened) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilMoving());
  player.Volume(70);
  player.Cue({ClipPath(L"short.mp4"), ClipPath(L"short.mpg")});
  ASSERT_TRUE(RunUntil([] { return CuesReady() == 2; }));
  // Long past the cued clips' length: paused, they never end, and the open clip goes on.
  const double from = player.GetPosition();
  ASSERT_TRUE(RunUntil([&] { return player.GetPosition() > from + 2.5; }));
  EXPECT_TRUE(notices.notices.empty());
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);

  ASSERT_TRUE(Open(L"short.mp4"));
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING) << "a prepared clip is up at once";
  EXPECT_EQ(CuesReady(), 1) << "short.mpg still waits";
  EXPECT_EQ(player.GetVolume(), 70);
  ASSERT_TRUE(RunUntilNotices(1));
  EXPECT_EQ(notices.notices, (std::vector{Now(PN_END_OF_MEDIA)}));
}

TEST_F(PlayerConformance, CuesNoLongerNamedAreLetGoAndACueThatCannotPlayFailsOnlyWhenOpened) {
  ASSERT_TRUE(Open(L"long.mpg"));
  player.Cue({ClipPath(L"short.mp4"), ClipPath(L"short.mpg")});
  ASSERT_TRUE(RunUntil([] { return CuesReady() == 2; }));
  player.Cue({});
  EXPECT_EQ(CuesReady(), 0);
  EXPECT_TRUE(RunUntilMoving()) << "the open clip plays on";

  const std::wstring bad = playback::testing::UnplayablePaths().front();
  player.Cue({bad, ClipPath(L"short.mpg")});
  ASSERT_TRUE(RunUntil([] { return CuesReady() == 1; }));
  EXPECT_TRUE(notices.notices.empty()) << "a cue that fails tells nothing";
  player.OpenFile(bad.c_str(), 1);
  ASSERT_TRUE(RunUntilNotices(1));
  EXPECT_EQ(notices.notices.back(), Now(PN_PLAY_FAILED));
  ASSERT_TRUE(Open(L"short.mpg"));
  ASSERT_TRUE(RunUntilNotices(2));
  EXPECT_EQ(notices.notices.back(), Now(PN_END_OF_MEDIA));
}

}  // namespace
