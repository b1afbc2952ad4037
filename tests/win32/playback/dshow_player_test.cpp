// The DirectShow player under Wine, headless (no owner window): playing each format to its
// end with one notification, pausing, replacing and seeking, a missing file, and the
// video window kept out of sight.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/types.h"
#include "playback/av_player.h"
#include "support/headless_player_fixture.h"
#include "support/test_clips.h"

namespace {

using playback::testing::ClipPath;

// Windows of this process that are on screen.
int VisibleWindowsOfThisProcess() {
  int count = 0;
  EnumWindows(
      [](HWND hwnd, LPARAM counter) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(hwnd, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(hwnd)) {
          ++*reinterpret_cast<int*>(counter);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

class DShowPlayerTest : public playback::testing::HeadlessPlayerTest {
 protected:
  // The graph's events come as Win32 messages to the player's hidden window.
  void DeliverLibraryEvents() override {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
};

TEST_F(DShowPlayerTest, EachFormatPlaysToItsEndWithOneNotification) {
  int ends = 0;
  for (const std::wstring clip : {L"short.mpg", L"short.mp4", L"short.avi", L"short.wmv"}) {
    SCOPED_TRACE(testing::Message() << "clip " << ends);
    ASSERT_TRUE(Open(clip));
    EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
    EXPECT_EQ(VisibleWindowsOfThisProcess(), 0) << "no owner: the video stays hidden";
    ASSERT_TRUE(RunUntilEnds(++ends));
    // A second notification for the same completion would already count here.
    EXPECT_EQ(player.GetPlayState(), PS_ENDED);
    EXPECT_EQ(sink.EndsOfMedia(), ends);
  }
  EXPECT_EQ(sink.received.size(), 4u);
  EXPECT_TRUE(video.received.empty());
}

TEST_F(DShowPlayerTest, PauseIsStateFourUntilPlay) {
  ASSERT_TRUE(Open(L"long.mpg"));
  player.Pause();
  EXPECT_EQ(player.GetPlayState(), 4);
  player.Play();
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mpg").c_str(), 0));
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED) << "play 0 opens paused";
  player.Play();
  ASSERT_TRUE(RunUntilEnds(1));
  EXPECT_EQ(player.GetPlayState(), PS_ENDED);
}

TEST_F(DShowPlayerTest, AFileReplacedOrStoppedBeforeItsEndSendsNothing) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntil([&] { return player.GetPosition() > 0; }));
  ASSERT_TRUE(Open(L"short.mpg"));
  player.Stop();
  EXPECT_EQ(player.GetPlayState(), PS_STOPPED);
  ASSERT_TRUE(Open(L"short.mp4"));
  ASSERT_TRUE(RunUntilEnds(1));
  EXPECT_EQ(player.GetPlayState(), PS_ENDED) << "the one notification is the last file's";
  // Played again from the start, it ends once more.
  player.Play();
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  ASSERT_TRUE(RunUntilEnds(2));
  EXPECT_EQ(sink.EndsOfMedia(), 2);
}

TEST_F(DShowPlayerTest, SeekingMovesTenSecondsEitherWay) {
  ASSERT_TRUE(Open(L"long.mpg"));
  player.SeekForward();
  EXPECT_GE(player.GetPosition(), 10.0);
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  player.SeekBackward();
  EXPECT_LT(player.GetPosition(), 10.0);
  player.SeekBackward();
  EXPECT_GE(player.GetPosition(), 0.0);
  EXPECT_LT(player.GetPosition(), 1.0) << "not before the start";
}

TEST_F(DShowPlayerTest, AMissingFileIsAnErrorAndNoEnd) {
  ASSERT_TRUE(Open(L"long.mpg"));
  EXPECT_FALSE(Open(L"missing.mpg"));
  EXPECT_EQ(player.GetPlayState(), PS_ERROR);
  EXPECT_EQ(player.GetPosition(), 0.0);
  ASSERT_TRUE(Open(L"short.mpg"));
  ASSERT_TRUE(RunUntilEnds(1));
  EXPECT_EQ(sink.EndsOfMedia(), 1);
}

}  // namespace
