// What only the libmpv player has, headless (no output): text files named as videos never
// lead it to the network, a file deleted while it plays plays on, and its three cores are
// reused from clip to clip with only the current clip sounding. The contract itself is the
// conformance suite's.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "mpv_core_census.h"
#include "platform/utf8.h"
#include "playback/av_player.h"
#include "support/headless_player_fixture.h"
#include "support/test_clips.h"

namespace {

using playback::testing::ClipPath;

class MpvPlayerTest : public playback::testing::HeadlessPlayerTest {
 protected:
  // mpv's wakeups arrive as window-layer messages, which the fixture's loop already pumps.
  void DeliverLibraryEvents() override {}

  bool RunUntilPlaying() {
    return RunUntil(
        [&] { return player.GetPlayState() == PS_PLAYING && player.GetPosition() > 0; });
  }
};

namespace fs = std::filesystem;
using playback::detail::TakeMpvCoreCensus;

// A TCP port on the loopback that nothing should ever connect to: a file that names it
// must not make the player reach out.
class LoopbackTrap {
 public:
  LoopbackTrap() {
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(m_socket, 8) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return;
    }
    m_port = ntohs(address.sin_port);
  }
  ~LoopbackTrap() { close(m_socket); }
  LoopbackTrap(const LoopbackTrap&) = delete;
  LoopbackTrap& operator=(const LoopbackTrap&) = delete;

  int port() const { return m_port; }
  std::string Url(const char* name) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + name;
  }
  bool Connected() const {
    const int client = accept(m_socket, nullptr, nullptr);
    if (client < 0) return false;
    close(client);
    return true;
  }

 private:
  int m_socket = -1;
  int m_port = 0;
};

// Files of the test's own in a fresh folder, removed afterwards.
class MpvPlayerFilesTest : public MpvPlayerTest {
 protected:
  void SetUp() override {
    MpvPlayerTest::SetUp();
    m_dir = fs::temp_directory_path() / ("orv-mpv-" + std::to_string(getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  std::wstring Write(const char* name, const std::string& content) {
    std::ofstream(m_dir / name, std::ios::binary) << content;
    return (m_dir / name).wstring();
  }
  std::wstring Copy(const wchar_t* clip, const char* name) {
    fs::copy_file(fs::path(ClipPath(clip)), m_dir / name, fs::copy_options::overwrite_existing);
    return (m_dir / name).wstring();
  }

  bool RunUntilFailed(int count) {
    return RunUntil([&] { return Failures() >= count; });
  }
  int Failures() const {
    int count = 0;
    for (WPARAM w : sink.received) count += w == PN_PLAY_FAILED ? 1 : 0;
    return count;
  }

  fs::path m_dir;
};

TEST_F(MpvPlayerFilesTest, TextFilesNamedAsVideosFailWithoutReachingTheNetwork) {
  LoopbackTrap trap;
  ASSERT_NE(trap.port(), 0);
  // Text files named as videos must not lead anywhere: not to a URL inside them, not to a
  // playlist, not to the segments of a stream list.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"empty.mp4", ""},
      {"text.mp4", "not a video\n"},
      {"url.mp4", trap.Url("a.mp4") + "\n"},
      {"playlist.mp4", "#EXTM3U\n" + trap.Url("b.mp4") + "\n"},
      {"stream-list.mp4", "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" +
                              trap.Url("c.ts") + "\n#EXT-X-ENDLIST\n"},
  };
  int failures = 0;
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(player.OpenFile(Write(name, content).c_str(), 1)) << "it exists: mpv decides";
    ASSERT_TRUE(RunUntilFailed(++failures));
    EXPECT_EQ(player.GetPlayState(), PS_ERROR);
  }
  ASSERT_TRUE(Open(L"short.mpg"));
  ASSERT_TRUE(RunUntilEnds(1));
  EXPECT_EQ(Failures(), failures);
  EXPECT_EQ(sink.EndsOfMedia(), 1);
  EXPECT_FALSE(trap.Connected()) << "a file led the player to the network";
}

TEST_F(MpvPlayerFilesTest, AFileDeletedWhileItPlaysPlaysOnToItsEnd) {
  // libmpv reads from the handle it opened: the name going does not stop the clip.
  const std::wstring copy = Copy(L"short.mpg", "deleted.mpg");
  ASSERT_TRUE(player.OpenFile(copy.c_str(), 1));
  ASSERT_TRUE(RunUntil([&] { return player.GetPlayState() == PS_PLAYING; }));
  fs::remove(fs::path(copy));
  ASSERT_TRUE(RunUntil([&] { return !sink.received.empty(); }));
  EXPECT_EQ(sink.received, std::vector<WPARAM>{PN_END_OF_MEDIA});
}

// The notices' clip: what CurrentClip() was when each was posted.
class ClipSink : public playback::testing::NotifySink {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLAYER_NOTIFY) clips.push_back(lParam);
    return NotifySink::WindowProc(message, wParam, lParam);
  }
  std::vector<LPARAM> clips;
};

class MpvCueTest : public MpvPlayerFilesTest {
 protected:
  void SetUp() override {
    MpvPlayerFilesTest::SetUp();
    player.SetHWND(video.GetSafeHwnd(), clipSink.GetSafeHwnd());
  }
  bool RunUntilHolding(int files) {
    return RunUntil([&] { return TakeMpvCoreCensus().holdingFiles == files; });
  }

  ClipSink clipSink;
};

TEST_F(MpvCueTest, OnlyTheCurrentClipSoundsAndTheThreeCoresAreReused) {
  // The player starts its three cores with its window, before any clip.
  ASSERT_TRUE(RunUntil([] { return TakeMpvCoreCensus().alive == 3; }));
  const int started = TakeMpvCoreCensus().started;
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilPlaying());
  player.Cue({ClipPath(L"short.mp4"), ClipPath(L"short.mpg")});
  ASSERT_TRUE(RunUntilHolding(3));
  ASSERT_TRUE(RunUntil([] { return TakeMpvCoreCensus().sounding == 1; }));
  player.SetMute(1);
  ASSERT_TRUE(RunUntil([] { return TakeMpvCoreCensus().sounding == 0; }));
  player.SetMute(0);
  ASSERT_TRUE(RunUntil([] { return TakeMpvCoreCensus().sounding == 1; }));

  // A ring of clips, each cued before it is opened, and stops between: no core more.
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_TRUE(Open(L"short.mp4"));
    player.Cue({ClipPath(L"short.mpg"), ClipPath(L"long.mpg")});
    ASSERT_TRUE(Open(L"short.mpg"));
    player.Stop();
    player.Cue({ClipPath(L"short.mp4")});
  }
  ASSERT_TRUE(Open(L"short.mp4"));
  ASSERT_TRUE(RunUntil([&] { return clipSink.clips.size() == 1; }));
  EXPECT_EQ(clipSink.received, std::vector<WPARAM>{PN_END_OF_MEDIA});
  EXPECT_EQ(clipSink.clips.back(), player.CurrentClip());
  EXPECT_EQ(TakeMpvCoreCensus().started, started) << "the cores are started once and reused";
  EXPECT_EQ(TakeMpvCoreCensus().alive, 3);
}

}  // namespace
