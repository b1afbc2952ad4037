// What only the DirectShow player has, under Wine, headless (no owner window): every format
// it plays with the video kept out of sight, graphs reused rather than rebuilt (a file that
// cannot be rendered included), an end queued before a switch, a file deleted while it
// plays. The contract itself is the conformance suite's.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/types.h"
#include "filter_graph.h"
#include "framework/wnd.h"
#include "playback/av_player.h"
#include "playback/testing/player_probe.h"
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
};

TEST_F(DShowPlayerTest, EachFormatPlaysToItsEndWithOneNotification) {
  int ends = 0;
  for (const std::wstring clip : {L"short.mpg", L"short.mp4", L"short.avi", L"short.wmv"}) {
    SCOPED_TRACE(testing::Message() << "clip " << ends);
    ASSERT_TRUE(Open(clip));
    ASSERT_TRUE(RunUntil([&] { return player.GetPlayState() == PS_PLAYING; }));
    EXPECT_EQ(VisibleWindowsOfThisProcess(), 0) << "no owner: the video stays hidden";
    ASSERT_TRUE(RunUntilEnds(++ends));
    // A second notification for the same completion would already count here.
    EXPECT_EQ(player.GetPlayState(), PS_ENDED);
    EXPECT_EQ(sink.EndsOfMedia(), ends);
  }
  EXPECT_EQ(sink.received.size(), 4u);
  EXPECT_TRUE(video.received.empty());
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

  bool RunUntilReady(int count) {
    return RunUntil([&] { return playback::testing::CuesReady() == count; });
  }

  bool RunUntilNotice(WPARAM code) {
    return RunUntil([&] { return notices.Count(code, player.CurrentClip()) > 0; });
  }

  BadFiles bad;
  ClipNoticeSink notices;
};

TEST_F(DShowFailureTest, AFileThatCannotBeRenderedIsNotBuiltAgainUntilItChanges) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntil([&] { return player.GetPlayState() == PS_PLAYING; }));
  const int built = FilterGraph::BuildCount();
  player.Cue({BadFiles::Path(L"text.mp4"), ClipPath(L"missing.mpg"), ClipPath(L"short.mpg")});
  ASSERT_TRUE(RunUntilReady(1));
  EXPECT_EQ(FilterGraph::BuildCount(), built + 2) << "the text file was tried once";
  EXPECT_TRUE(notices.notices.empty()) << "a cue that fails tells nothing";

  // Every turn of a ring fails it the ordinary way, without another graph (each one
  // released keeps memory and a thread for good under Wine).
  for (std::size_t turn = 1; turn <= 3; ++turn) {
    player.OpenFile(BadFiles::Path(L"text.mp4").c_str(), 1);
    ASSERT_TRUE(RunUntilNotice(PN_PLAY_FAILED));
  }
  EXPECT_EQ(FilterGraph::BuildCount(), built + 2);
  // Changed, it is tried again.
  BadFiles::Write(L"text.mp4", "Another text, longer than the first one was.\r\n");
  player.OpenFile(BadFiles::Path(L"text.mp4").c_str(), 1);
  ASSERT_TRUE(RunUntilNotice(PN_PLAY_FAILED));
  EXPECT_EQ(FilterGraph::BuildCount(), built + 3);
  EXPECT_EQ(notices.notices.size(), 4u);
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

TEST_F(DShowCueTest, AnEndQueuedBeforeTheSwitchNeverCarriesTheNewClip) {
  player.Cue({ClipPath(L"long.mpg")});
  ASSERT_TRUE(RunUntilReady(1));
  ASSERT_TRUE(Open(L"short.mp4"));
  ASSERT_TRUE(RunUntil([&] { return player.GetPosition() > 0; }));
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
  ASSERT_TRUE(Open(L"long.mpg"));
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
