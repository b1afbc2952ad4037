// The mpv player headless (no output): opening, the one end-of-media notification per
// played file, replacing and stopping without one, pausing, seeking, playing again; files
// that cannot be played; cued clips (prepared silently, used at the switch, let go when no
// longer named, in cores that are reused).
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
  EXPECT_LT(player.GetPosition(), 0.1);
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

TEST_F(MpvPlayerFilesTest, AFileThatCannotBePlayedIsOneFailureNoticeAndNoEnd) {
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
  // A missing file fails at once, and its notice comes all the same.
  EXPECT_FALSE(player.OpenFile((m_dir / "missing.mp4").wstring().c_str(), 1));
  EXPECT_EQ(player.GetPlayState(), PS_ERROR);
  ASSERT_TRUE(RunUntilFailed(++failures));
  // Play tries the file again but tells of its failure only once.
  player.Play();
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

TEST_F(MpvCueTest, ACuedClipWaitsSilentlyAndIsTheOneThatPlaysWhenOpened) {
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilPlaying());
  player.Cue({ClipPath(L"short.mp4"), ClipPath(L"short.mpg")});
  ASSERT_TRUE(RunUntilHolding(3));
  // Long past the cued clips' length: paused, they never end.
  const double from = player.GetPosition();
  ASSERT_TRUE(RunUntil([&] { return player.GetPosition() > from + 1.5; }));
  EXPECT_TRUE(clipSink.received.empty());
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING) << "the cues leave the current clip alone";

  EXPECT_EQ(TakeMpvCoreCensus().sounding, 1) << "only the current clip sounds";
  player.SetMute(1);
  EXPECT_EQ(TakeMpvCoreCensus().sounding, 0);
  player.SetMute(0);
  player.Volume(30);
  EXPECT_EQ(TakeMpvCoreCensus().sounding, 1);

  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mp4").c_str(), 1));
  EXPECT_TRUE(player.GetPlayState() == PS_PLAYING || player.GetPlayState() == PS_OPENING);
  EXPECT_EQ(TakeMpvCoreCensus().sounding, 1) << "the old clip went quiet, the new one sounds";
  // The old clip's core lets its file go.
  ASSERT_TRUE(RunUntilHolding(2));
  ASSERT_TRUE(RunUntil([&] { return !clipSink.received.empty(); }));
  EXPECT_EQ(clipSink.received, std::vector<WPARAM>{PN_END_OF_MEDIA});
  EXPECT_EQ(clipSink.clips, std::vector<LPARAM>{player.CurrentClip()});
  EXPECT_GE(player.GetPosition(), 0.4) << "it played from its start to its end";
  // The other cue is still waiting, at its start.
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mpg").c_str(), 0));
  EXPECT_EQ(player.GetPlayState(), PS_PAUSED);
  EXPECT_LT(player.GetPosition(), 0.1);
  player.Play();
  ASSERT_TRUE(RunUntil([&] { return clipSink.received.size() == 2; }));
  EXPECT_EQ(clipSink.received, (std::vector<WPARAM>{PN_END_OF_MEDIA, PN_END_OF_MEDIA}));
}

TEST_F(MpvCueTest, CuesNoLongerNamedAreLetGoAndTheCoresAreReused) {
  const int startedBefore = TakeMpvCoreCensus().started;
  ASSERT_TRUE(Open(L"long.mpg"));
  // A ring of one clip: the next one is the same file, from its start, in another core.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    player.Cue({ClipPath(L"long.mpg"), ClipPath(L"short.mp4")});
    ASSERT_TRUE(RunUntilHolding(3));
    ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
    ASSERT_TRUE(RunUntilPlaying());
  }
  // The player started its first core with SetHWND; two more hold the cues.
  EXPECT_EQ(TakeMpvCoreCensus().started - startedBefore, 2) << "a core per role, not per clip";
  EXPECT_EQ(TakeMpvCoreCensus().alive, 3);
  player.Cue({});
  ASSERT_TRUE(RunUntilHolding(1)) << "only the current clip stays open";
  EXPECT_EQ(player.GetPlayState(), PS_PLAYING);
  EXPECT_TRUE(clipSink.received.empty());
}

TEST_F(MpvCueTest, AClipNamedWhileEveryCoreIsBusyIsCuedOnceOneIsLetGo) {
  const int startedBefore = TakeMpvCoreCensus().started;
  ASSERT_TRUE(Open(L"long.mpg"));
  ASSERT_TRUE(RunUntilPlaying());
  player.Cue({ClipPath(L"long.mpg"), ClipPath(L"short.mp4")});
  // Switched to before its first picture is up: the old clip's core is still in use, so
  // the clip named again (a ring of one) has no core to go into yet.
  ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
  player.Cue({ClipPath(L"long.mpg"), ClipPath(L"short.mp4")});
  // Well into the new clip its first picture has long been up and the old core let go.
  ASSERT_TRUE(RunUntil([&] { return player.GetPosition() > 0.3; }));
  ASSERT_TRUE(RunUntilHolding(3)) << "the core let go took the waiting clip";
  ASSERT_TRUE(player.OpenFile(ClipPath(L"short.mp4").c_str(), 1));
  ASSERT_TRUE(RunUntil([&] { return !clipSink.received.empty(); }));
  EXPECT_EQ(clipSink.received, std::vector<WPARAM>{PN_END_OF_MEDIA});
  EXPECT_EQ(TakeMpvCoreCensus().started - startedBefore, 2) << "both switches used cued cores";
}

TEST_F(MpvCueTest, ACueThatCannotBePlayedOpensTheOrdinaryWayAndFails) {
  const std::wstring broken = Write("broken.mp4", "not a video\n");
  const std::wstring missing = (m_dir / "missing.mp4").wstring();
  ASSERT_TRUE(Open(L"long.mpg"));
  player.Cue({broken, missing});
  // The broken cue's core fails and is let go; the missing file took none.
  ASSERT_TRUE(RunUntilHolding(1));
  EXPECT_TRUE(player.OpenFile(broken.c_str(), 1));
  ASSERT_TRUE(RunUntil([&] { return !clipSink.received.empty(); }));
  EXPECT_FALSE(player.OpenFile(missing.c_str(), 1));
  ASSERT_TRUE(RunUntil([&] { return clipSink.received.size() == 2; }));
  EXPECT_EQ(clipSink.received, (std::vector<WPARAM>{PN_PLAY_FAILED, PN_PLAY_FAILED}));
  EXPECT_EQ(clipSink.clips[1], player.CurrentClip());
  EXPECT_EQ(player.GetPlayState(), PS_ERROR);
}

TEST_F(MpvCueTest, PausingSeekingAndStoppingApplyToTheCurrentClipOnly) {
  ASSERT_TRUE(Open(L"long.mpg"));
  player.Cue({ClipPath(L"long.mpg")});
  ASSERT_TRUE(RunUntilHolding(2));
  ASSERT_TRUE(RunUntilPlaying());
  player.SeekForward();
  ASSERT_TRUE(RunUntil([&] { return player.GetPosition() >= 10.0; }));
  player.Stop();
  // The stop reached the current core only: the cue is still there, at its start.
  ASSERT_TRUE(RunUntilHolding(1));
  ASSERT_TRUE(player.OpenFile(ClipPath(L"long.mpg").c_str(), 1));
  EXPECT_LT(player.GetPosition(), 1.0);
  ASSERT_TRUE(RunUntilPlaying());
  EXPECT_TRUE(clipSink.received.empty());
}

}  // namespace
