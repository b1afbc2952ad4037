// The DirectShow player under Wine, headless (no owner window): playing each format to its
// end with one notification, pausing, replacing and seeking, the video window kept out of
// sight; cued clips (prepared silently, never a notice, reused rather than rebuilt, let go
// when no longer named) and the files that cannot be played (failing later, as a notice,
// built once). Files are opened on the player's worker: a clip plays once the loop has run.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/types.h"
#include "filter_graph.h"
#include "framework/wnd.h"
#include "playback/av_player.h"
#include "support/headless_player_fixture.h"
#include "support/test_clips.h"

namespace {

using playback::detail::FilterGraph;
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

  // Opens the clip and runs the loop until it is up: playing, or already ended (under Wine
  // the half-second MPEG clip has no picture within its playing range and ends at once).
  bool OpenUp(const std::wstring& clip) {
    return Open(clip) && RunUntil([&] { return player.GetPlayState() != PS_OPENING; }) &&
           (player.GetPlayState() == PS_PLAYING || player.GetPlayState() == PS_ENDED);
  }
};

TEST_F(DShowPlayerTest, EachFormatPlaysToItsEndWithOneNotification) {
  int ends = 0;
  for (const std::wstring clip : {L"short.mpg", L"short.mp4", L"short.avi", L"short.wmv"}) {
    SCOPED_TRACE(testing::Message() << "clip " << ends);
    ASSERT_TRUE(OpenUp(clip));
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
  ASSERT_TRUE(OpenUp(L"long.mpg"));
  player.Pause();
  EXPECT_EQ(player.GetPlayState(), 4);
  player.Play();
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mpg").c_str(), 0));
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED) << "play 0 opens paused";
  // Still paused once its picture is up.
  ASSERT_TRUE(RunUntil([&] { return FilterGraph::ReadyAtStartCount() == 1; }));
  DeliverLibraryEvents();
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED);
  EXPECT_EQ(player.GetPosition(), 0.0);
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
  ASSERT_TRUE(OpenUp(L"long.mpg"));
  player.SeekForward();
  EXPECT_GE(player.GetPosition(), 10.0);
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  player.SeekBackward();
  EXPECT_LT(player.GetPosition(), 10.0);
  player.SeekBackward();
  EXPECT_GE(player.GetPosition(), 0.0);
  EXPECT_LT(player.GetPosition(), 1.0) << "not before the start";
}

// Every notice with the clip it was about, as the playback window sees them.
class ClipNoticeSink : public fw::CWnd {
 public:
  ClipNoticeSink() { Create(nullptr, L"ClipNoticeSink", WS_POPUP, RECT{0, 0, 64, 64}, nullptr, 0); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLAYER_NOTIFY) {
      notices.emplace_back(wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  int Count(WPARAM code, LPARAM clip) const {
    int count = 0;
    for (const auto& [w, l] : notices) count += w == code && l == clip ? 1 : 0;
    return count;
  }

  std::vector<std::pair<WPARAM, LPARAM>> notices;
};

// Files beside the clips that no player can play.
class BadFiles {
 public:
  BadFiles() {
    CreateDirectoryW(Path(L"").c_str(), nullptr);
    Write(L"empty.mp4", "");
    Write(L"text.mp4", "This is a text file with a video's name.\r\n");
  }
  ~BadFiles() {
    DeleteFileW(Path(L"empty.mp4").c_str());
    DeleteFileW(Path(L"text.mp4").c_str());
  }
  static std::wstring Path(const std::wstring& name) { return ClipPath(L"bad\\" + name); }

 private:
  static void Write(const wchar_t* name, const char* text) {
    HANDLE file = CreateFileW(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
    CloseHandle(file);
  }
};

class DShowFailureTest : public DShowPlayerTest {
 protected:
  void SetUp() override {
    DShowPlayerTest::SetUp();
    player.SetHWND(video.GetSafeHwnd(), notices.GetSafeHwnd());
  }

  // Cued graphs are prepared one per turn of the loop, in the order named: once the last is
  // ready at its start, each before it was tried.
  bool RunUntilReady(int count) {
    return RunUntil([&] { return FilterGraph::ReadyAtStartCount() == count; });
  }

  bool RunUntilNotice(WPARAM code) {
    return RunUntil([&] { return notices.Count(code, player.CurrentClip()) > 0; });
  }

  BadFiles bad;
  ClipNoticeSink notices;
};

// The file is looked at and its graph built on the worker: OpenFile returns at once (false
// only when there is no path at all) and the failure comes as the clip's one notice.
TEST_F(DShowFailureTest, AFileThatCannotBePlayedIsOneFailureNoticeAndNoEnd) {
  const std::wstring cases[] = {
      BadFiles::Path(L"empty.mp4"),
      BadFiles::Path(L"text.mp4"),
      ClipPath(L"missing.mpg"),
      L"http://127.0.0.1:9/short.mp4",
      L"\\\\nosuchserver\\clips\\short.mp4",  // a share whose server is not there
      L"playback-clips\\short.mp4",           // relative: only full local paths open
      ClipPath(L""),                          // a folder
      L"",
  };
  for (const std::wstring& path : cases) {
    SCOPED_TRACE(testing::Message() << "path " << std::string(path.begin(), path.end()));
    ASSERT_TRUE(OpenUp(L"long.mpg"));
    EXPECT_EQ(player.OpenFile(path.c_str(), 1), !path.empty());
    ASSERT_TRUE(RunUntilNotice(PN_PLAY_FAILED));
    EXPECT_EQ(notices.notices.back(), std::pair(PN_PLAY_FAILED, player.CurrentClip()));
    EXPECT_EQ(player.GetPlayState(), PS_ERROR);
    EXPECT_EQ(player.GetPosition(), 0.0);
    EXPECT_TRUE(RunUntil([] { return FilterGraph::ActiveCount() == 0; }))
        << "the clip before is stopped";
  }
  // Playable files still play, and nothing else came.
  ASSERT_TRUE(Open(L"short.mpg"));
  ASSERT_TRUE(RunUntilNotice(PN_END_OF_MEDIA));
  EXPECT_EQ(notices.notices.size(), std::size(cases) + 1);
}

TEST_F(DShowFailureTest, ACueThatCannotBePreparedFallsBackToThePlainOpenAndItsFailure) {
  ASSERT_TRUE(OpenUp(L"long.mpg"));
  const int built = FilterGraph::BuildCount();
  player.Cue({BadFiles::Path(L"text.mp4"), ClipPath(L"missing.mpg"), ClipPath(L"short.mpg")});
  ASSERT_TRUE(RunUntilReady(1));
  EXPECT_EQ(FilterGraph::BuildCount(), built + 2) << "the text file was tried once";
  EXPECT_TRUE(notices.notices.empty()) << "a cue that fails tells nothing";

  for (const std::wstring& path : {BadFiles::Path(L"text.mp4"), ClipPath(L"missing.mpg")}) {
    player.Cue({path});
    player.OpenFile(path.c_str(), 1);
    ASSERT_TRUE(RunUntilNotice(PN_PLAY_FAILED));
  }
  EXPECT_EQ(notices.notices.size(), 2u);
  // However often it is cued or opened, a file that could not be rendered is not built
  // again while it stays as it was.
  EXPECT_EQ(FilterGraph::BuildCount(), built + 2);
}

TEST_F(DShowFailureTest, AFileDeletedWhileItPlaysPlaysOnFromItsOpenHandle) {
  const std::wstring copy = BadFiles::Path(L"deleted.mpg");
  ASSERT_TRUE(CopyFileW(ClipPath(L"short.mpg").c_str(), copy.c_str(), FALSE));
  ASSERT_TRUE(player.OpenFile(copy.c_str(), 1));
  ASSERT_TRUE(RunUntil([&] { return player.GetPosition() > 0; }));
  // Wine lets the file go while DirectShow reads it, and the clip plays on to its end.
  ASSERT_TRUE(DeleteFileW(copy.c_str())) << GetLastError();
  ASSERT_TRUE(RunUntil([&] { return !notices.notices.empty(); }));
  EXPECT_EQ(notices.notices.back(), std::pair(PN_END_OF_MEDIA, player.CurrentClip()));
  // Wine keeps a deleted file's name while a handle to it is open (delete pending, and it
  // still opens): the kept graph plays it once more, then the file goes with the graph.
  ASSERT_TRUE(player.OpenFile(copy.c_str(), 1));
  ASSERT_TRUE(RunUntil([&] { return notices.notices.size() == 2; }));
  EXPECT_EQ(notices.notices.back(), std::pair(PN_END_OF_MEDIA, player.CurrentClip()));
  player.Stop();
  DeleteFileW(copy.c_str());
}

class DShowCueTest : public DShowFailureTest {};

TEST_F(DShowCueTest, ACuedClipIsSilentlyReadyAndTellsOnlyAsTheOpenFile) {
  ASSERT_TRUE(OpenUp(L"long.mpg"));
  player.Volume(70);
  player.Cue({ClipPath(L"short.mpg"), ClipPath(L"short.avi")});
  ASSERT_TRUE(RunUntilReady(2));
  // Both cues stay paused well past their own length: no notice of theirs, and the open
  // file goes on as it was.
  const double from = player.GetPosition();
  ASSERT_TRUE(RunUntil([&] { return player.GetPosition() > from + 1.0; }));
  EXPECT_TRUE(notices.notices.empty());
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  EXPECT_EQ(FilterGraph::ReadyAtStartCount(), 2);

  const int built = FilterGraph::BuildCount();
  ASSERT_TRUE(Open(L"short.mpg"));
  EXPECT_EQ(FilterGraph::BuildCount(), built) << "the cued graph is the one that plays";
  // Up at once: it may have ended already (nothing of it is within its playing range).
  EXPECT_NE(player.GetPlayState(), PS_OPENING);
  EXPECT_EQ(player.GetVolume(), 70);
  ASSERT_TRUE(RunUntilNotice(PN_END_OF_MEDIA));
  EXPECT_EQ(notices.notices, (std::vector{std::pair(PN_END_OF_MEDIA, player.CurrentClip())}));
  EXPECT_EQ(FilterGraph::ReadyAtStartCount(), 1) << "short.avi still waits";
}

TEST_F(DShowCueTest, AnEndQueuedBeforeTheSwitchNeverCarriesTheNewClip) {
  player.Cue({ClipPath(L"long.mpg")});
  ASSERT_TRUE(RunUntilReady(1));
  ASSERT_TRUE(OpenUp(L"short.mp4"));
  // The clip plays to its end while its completion waits in the graph's queue: the loop
  // does not run here.
  const auto deadline = GetTickCount64() + 10000;
  while (player.GetPosition() < 0.45 && GetTickCount64() < deadline) Sleep(5);
  Sleep(300);
  ASSERT_TRUE(Open(L"long.mpg"));
  const LPARAM current = player.CurrentClip();
  ASSERT_TRUE(RunUntil([&] { return player.GetPosition() > 1.0; }));
  EXPECT_EQ(notices.Count(PN_END_OF_MEDIA, current), 0);
  EXPECT_EQ(notices.Count(PN_PLAY_FAILED, current), 0);
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
}

TEST_F(DShowCueTest, GraphsAreReusedAndCuesNoLongerNamedAreLetGo) {
  ASSERT_TRUE(OpenUp(L"long.mpg"));
  player.Cue({ClipPath(L"short.mp4"), ClipPath(L"short.avi")});
  ASSERT_TRUE(RunUntilReady(2));
  const int built = FilterGraph::BuildCount();
  const int live = FilterGraph::LiveCount();

  player.Cue({});
  ASSERT_TRUE(RunUntil([] { return FilterGraph::ActiveCount() == 1; }));
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING) << "the open file plays on";

  // Named again, the kept graphs are rewound, not rebuilt.
  player.Cue({ClipPath(L"short.avi")});
  ASSERT_TRUE(RunUntilReady(1));
  ASSERT_TRUE(Open(L"short.avi"));
  ASSERT_TRUE(RunUntilNotice(PN_END_OF_MEDIA));
  // Opened again without a cue: the same graph plays from its start once more.
  ASSERT_TRUE(Open(L"short.avi"));
  ASSERT_TRUE(RunUntilNotice(PN_END_OF_MEDIA));
  ASSERT_TRUE(Open(L"short.mp4"));
  ASSERT_TRUE(RunUntilNotice(PN_END_OF_MEDIA));
  ASSERT_TRUE(Open(L"long.mpg"));
  EXPECT_EQ(FilterGraph::BuildCount(), built);
  EXPECT_EQ(FilterGraph::LiveCount(), live);
  EXPECT_EQ(notices.notices.size(), 3u);
}

}  // namespace
