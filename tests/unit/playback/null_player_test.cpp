// The null player as the playback window's tests use it: the call log, the states that
// mirror the real players, the volume rules every backend shares, and ending a clip on
// demand with one end-of-media notification.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/null/null_backend.h"
#include "playback/av_player.h"
#include "playback/testing/player_log.h"
#include "support/notify_sink.h"

namespace {

using playback::testing::EndCurrentClip;
using playback::testing::NotifySink;
using playback::testing::PlayerCall;
using playback::testing::PlayerLog;

// The call log and the null window backend's state are global and outlive a single test, so both
// are cleared before the test body makes its first player. Otherwise calls or queued messages from
// an earlier test would show up in the next one.
class NullPlayerTest : public ::testing::Test {
 protected:
  NullPlayerTest() {
    fw::null::Reset();
    playback::testing::ClearPlayerLog();
  }
};

// One row of the state table: the steps run on a fresh player, and what names the row in a failure
// message.
struct StateCase {
  const char* what;
  std::function<void(CAVPlayer&)> steps;
  PLAY_STATE expected;
};

TEST_F(NullPlayerTest, StatesFollowTheCallsLikeTheRealPlayers) {
  const auto open = [](CAVPlayer& p) { p.OpenFile(L"/clips/a.mp4", 1); };
  // The player argument is ignored because EndCurrentClip picks its target itself, the newest live
  // player. That is the row's own player only because the loop below keeps no other alive.
  const auto end = [](CAVPlayer&) { EndCurrentClip(); };
  const std::vector<StateCase> cases = {
      {"nothing opened", [](CAVPlayer&) {}, PS_IDLE},
      {"play, pause, stop without a file",
       [](CAVPlayer& p) {
         p.Play();
         p.Pause();
         p.Stop();
       },
       PS_IDLE},
      {"open", open, PS_PLAYING},
      {"open with play 0", [](CAVPlayer& p) { p.OpenFile(L"/clips/a.mp4", 0); }, PS_PAUSED},
      {"open, pause",
       [&](CAVPlayer& p) {
         open(p);
         p.Pause();
       },
       PS_PAUSED},
      {"open, pause, play",
       [&](CAVPlayer& p) {
         open(p);
         p.Pause();
         p.Play();
       },
       PS_PLAYING},
      {"open, pause, open again",
       [&](CAVPlayer& p) {
         open(p);
         p.Pause();
         open(p);
       },
       PS_PLAYING},
      {"open, stop",
       [&](CAVPlayer& p) {
         open(p);
         p.Stop();
       },
       PS_STOPPED},
      {"open, stop, pause",
       [&](CAVPlayer& p) {
         open(p);
         p.Stop();
         // Pause leaves a stopped clip stopped, whereas the same call on an ended clip, further
         // down, gives PS_PAUSED.
         p.Pause();
       },
       PS_STOPPED},
      {"open, stop, play",
       [&](CAVPlayer& p) {
         open(p);
         p.Stop();
         p.Play();
       },
       PS_PLAYING},
      {"open, end",
       [&](CAVPlayer& p) {
         open(p);
         // The state turns to PS_ENDED inside this call. No messages are pumped in this test, so
         // the state does not depend on the notice being delivered.
         end(p);
       },
       PS_ENDED},
      {"open, end, pause",
       [&](CAVPlayer& p) {
         open(p);
         end(p);
         p.Pause();
       },
       PS_PAUSED},
      {"open, end, play",
       [&](CAVPlayer& p) {
         open(p);
         end(p);
         p.Play();
       },
       PS_PLAYING},
      {"open, open an empty path: the clip before goes, as with any file that cannot open",
       [&](CAVPlayer& p) {
         open(p);
         p.OpenFile(L"", 1);
       },
       PS_ERROR},
  };
  for (const StateCase& c : cases) {
    // Made inside the loop so that each row starts from PS_IDLE and the player is gone before the
    // next row runs.
    CAVPlayer player;
    c.steps(player);
    EXPECT_EQ(player.GetPlayState(), c.expected) << c.what;
  }
}

TEST_F(NullPlayerTest, LogsEveryCallWithItsArgumentsInOrder) {
  // The windows are declared outside the inner block because the expected log needs their handles
  // after the player has been destroyed.
  NotifySink video;
  NotifySink notify;
  {
    // The inner block ends the player's life before the log is compared, which is what puts the
    // ~CAVPlayer entry last.
    CAVPlayer player;
    EXPECT_TRUE(player.Init());
    player.SetHWND(video.GetSafeHwnd(), notify.GetSafeHwnd());
    player.Volume(40);
    EXPECT_TRUE(player.OpenFile(L"/clips/视频 1.mp4", 1));
    player.SeekForward();
    player.SeekBackward();
    player.VolumeIncrease();
    player.VolumeReduce();
    player.SetMute(1);
    player.Pause();
    player.Play();
    // The step up and the step down cancel out (40, 50, 40), and the mute set above does not
    // change the volume reported.
    EXPECT_EQ(player.GetVolume(), 40);  // queries are not logged
    EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
    // A null path is refused but still logged, and it appears in the log as an empty string.
    EXPECT_FALSE(player.OpenFile(nullptr, 1));
    player.Stop();
  }
  const std::vector<PlayerCall> expected = {
      PlayerCall("Init"),
      PlayerCall("SetHWND", video.GetSafeHwnd(), notify.GetSafeHwnd()),
      PlayerCall("Volume", 40),
      PlayerCall("OpenFile", L"/clips/视频 1.mp4", 1),
      PlayerCall("SeekForward"),
      PlayerCall("SeekBackward"),
      PlayerCall("VolumeIncrease"),
      PlayerCall("VolumeReduce"),
      PlayerCall("SetMute", 1),
      PlayerCall("Pause"),
      PlayerCall("Play"),
      PlayerCall("OpenFile", L"", 1),
      PlayerCall("Stop"),
      PlayerCall("~CAVPlayer"),
  };
  EXPECT_EQ(PlayerLog(), expected);
}

struct VolumeCase {
  const char* what;
  std::function<void(CAVPlayer&)> steps;
  int expected;
};

// Volume stays within 0 to 100 and moves in steps of 10, with the result clamped: 95 stepped up
// gives 100, not 105, and 5 stepped down gives 0. Muting is kept apart from the level, so stepping
// down from 50 while muted leaves 40 once the sound is back.
TEST_F(NullPlayerTest, VolumeIsClampedSteppedAndKeptWhileMuted) {
  const std::vector<VolumeCase> cases = {
      {"above the top", [](CAVPlayer& p) { p.Volume(150); }, 100},
      {"below zero", [](CAVPlayer& p) { p.Volume(-5); }, 0},
      {"step up",
       [](CAVPlayer& p) {
         p.Volume(40);
         p.VolumeIncrease();
       },
       50},
      {"step up stops at the top",
       [](CAVPlayer& p) {
         p.Volume(95);
         p.VolumeIncrease();
       },
       100},
      {"step down stops at zero",
       [](CAVPlayer& p) {
         p.Volume(5);
         p.VolumeReduce();
       },
       0},
      {"mute keeps the volume",
       [](CAVPlayer& p) {
         p.Volume(50);
         p.SetMute(1);
       },
       50},
      {"steps while muted move the kept volume",
       [](CAVPlayer& p) {
         p.Volume(50);
         p.SetMute(1);
         p.VolumeReduce();
         p.SetMute(0);
       },
       40},
      {"a new file keeps the volume",
       [](CAVPlayer& p) {
         p.Volume(30);
         p.OpenFile(L"/clips/a.mpg", 1);
         p.OpenFile(L"/clips/b.mpg", 1);
       },
       30},
  };
  for (const VolumeCase& c : cases) {
    CAVPlayer player;
    c.steps(player);
    EXPECT_EQ(player.GetVolume(), c.expected) << c.what;
  }
}

// Ending a clip succeeds only while one is open and has neither ended nor been stopped. Each
// success posts one notice, which waits in the queue until messages are pumped.
TEST_F(NullPlayerTest, EndingAClipPostsOneEndOfMediaToTheNotifyWindow) {
  NotifySink video;
  NotifySink notify;
  CAVPlayer player;
  player.SetHWND(video.GetSafeHwnd(), notify.GetSafeHwnd());
  EXPECT_FALSE(EndCurrentClip()) << "nothing open";

  player.OpenFile(L"/clips/a.mpg", 1);
  ASSERT_TRUE(EndCurrentClip());
  EXPECT_TRUE(notify.received.empty()) << "posted, so delivered by the message loop";
  fw::null::PumpMessages();
  EXPECT_EQ(notify.received, std::vector<WPARAM>{PN_END_OF_MEDIA});
  EXPECT_TRUE(video.received.empty());
  EXPECT_EQ(player.GetPlayState(), PS_ENDED);

  EXPECT_FALSE(EndCurrentClip()) << "an ended clip does not end again";
  // Playing the ended clip makes it endable again, so the next call posts a second notice.
  player.Play();
  EXPECT_TRUE(EndCurrentClip()) << "played again from the start";
  player.OpenFile(L"/clips/b.mpg", 1);
  // Stopping posts nothing. The notice queued before this clip was opened is still delivered,
  // which brings the total to 2.
  player.Stop();
  EXPECT_FALSE(EndCurrentClip()) << "stopped";
  fw::null::PumpMessages();
  EXPECT_EQ(notify.EndsOfMedia(), 2);
}

// With several players alive, EndCurrentClip acts on the one made last and falls back to the older
// one when that is destroyed. The sinks are declared first so that they outlive both players and
// the pump.
TEST_F(NullPlayerTest, TheNewestLivePlayerIsTheOneEnded) {
  NotifySink first;
  NotifySink second;
  CAVPlayer older;
  older.SetHWND(nullptr, first.GetSafeHwnd());
  older.OpenFile(L"/clips/a.mpg", 1);
  {
    CAVPlayer newer;
    newer.SetHWND(nullptr, second.GetSafeHwnd());
    newer.OpenFile(L"/clips/b.mpg", 1);
    // This notice is still queued when the newer player is destroyed, and it arrives all the same
    // because it was posted to the window.
    EXPECT_TRUE(EndCurrentClip());
  }
  EXPECT_TRUE(EndCurrentClip()) << "the newer one is gone; the older one remains";
  fw::null::PumpMessages();
  EXPECT_EQ(first.EndsOfMedia(), 1);
  EXPECT_EQ(second.EndsOfMedia(), 1);
}

// Each seek moves 10 seconds. Nothing here advances the simulated clock, so positions can be
// compared exactly: two steps forward reach 20, then three back go 10, 0 and stay at 0.
TEST_F(NullPlayerTest, SeekingMovesThePositionWithinTheOpenFile) {
  CAVPlayer player;
  player.SeekForward();
  EXPECT_EQ(player.GetPosition(), 0.0) << "nothing open";
  player.OpenFile(L"/clips/a-long.mpg", 1);
  player.SeekForward();
  player.SeekForward();
  EXPECT_EQ(player.GetPosition(), 20.0);
  player.SeekBackward();
  player.SeekBackward();
  player.SeekBackward();
  EXPECT_EQ(player.GetPosition(), 0.0) << "not before the start";
}

TEST_F(NullPlayerTest, AMovedFromPlayerAnswersNeutrally) {
  CAVPlayer first;
  first.OpenFile(L"/clips/a.mpg", 1);
  // The open clip and its playing state go with the move. The source is left with nothing behind
  // it: it reports PS_IDLE and volume 0, and it refuses Init and OpenFile instead of crashing.
  CAVPlayer second(std::move(first));
  EXPECT_EQ(second.GetPlayState(), PS_PLAYING);
  // NOLINTNEXTLINE(bugprone-use-after-move): what a moved-from player does is the point.
  EXPECT_EQ(first.GetPlayState(), PS_IDLE);
  EXPECT_FALSE(first.OpenFile(L"/clips/a.mpg", 1));
  EXPECT_FALSE(first.Init());
  EXPECT_EQ(first.GetVolume(), 0);
  // Pausing the emptied player must not reach the clip it gave away, so the second player is still
  // playing afterwards.
  first.Pause();
  EXPECT_EQ(second.GetPlayState(), PS_PLAYING);
}

}  // namespace
