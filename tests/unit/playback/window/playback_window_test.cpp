// The full-screen playback window: its initialisation, the keys it takes, the end of each
// clip, and the controller's remote commands, each checked for the player calls it makes,
// what its owner is told and in which order, and what reaches the settings file.
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings_store.h"
#include "eventlog/event_log.h"
#include "framework/messages.h"
#include "framework/null/null_backend.h"
#include "playback/dlg_play.h"
#include "playback/testing/player_log.h"
#include "presentation_fixture.h"
#include "product_fixture.h"
#include "remote/remote_command.h"
#include "remote/status_report.h"
#include "remote/udp_control.h"
#include "resources/resource.h"

namespace producttest {
namespace {

using playback::testing::PlayerCall;
using playback::testing::PlayerLog;

std::string LastPlayerCall() { return PlayerLog().empty() ? "" : PlayerLog().back().name; }

// --- The playback window on its own, owned by a window that records what it is told ------

// The owner of a playback window, standing in for the main dialog: it notes every playback
// event, with how things stood when it arrived, and every report through the typed owner
// interface, in one journal. A remote stop it carries out as the main dialog does: GoBlack.
class RecordingOwner : public fw::CWnd, public PlaybackWindowOwner {
 public:
  struct Event {
    WPARAM code;
    LPARAM lParam;
    bool windowVisible;
    bool surfaceVisible;
    std::string lastPlayerCall;
  };

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PLAYBACK_EVENT) return CWnd::WindowProc(message, wParam, lParam);
    events.push_back({wParam, lParam, play->IsWindowVisible() != FALSE,
                      play->PlayCtrl().IsWindowVisible() != FALSE, LastPlayerCall()});
    journal.push_back("event " + std::to_string(wParam));
    return 0;
  }

  void OnClipFailed(LPARAM clip) override {
    journal.push_back("failed");
    failed.push_back(clip);
  }
  void OnRemoteStop() override {
    journal.push_back("stop");
    play->GoBlack();
  }
  void FillStatus(remote::KioskStatus& status, bool) override { status.state = L"standby"; }
  settings::SettingsStore& Settings() override { return store; }

  settings::SettingsStore store;
  std::vector<LPARAM> failed;

  CDlgPlay* play = nullptr;
  std::vector<Event> events;
  std::vector<std::string> journal;
};

class PlaybackWindow : public ProductTest {
 protected:
  void TearDown() override {
    play.reset();
    owner.reset();
    app.m_pMainWnd = nullptr;
    ProductTest::TearDown();
  }

  // The owner is the application's main window, as the main dialog is; the playback window
  // is created hidden, as the main dialog creates it.
  void Create(const std::string& config) {
    WriteConfig(config);
    owner = std::make_unique<RecordingOwner>();
    ASSERT_TRUE(owner->Create(nullptr, L"owner", WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
    app.m_pMainWnd = owner.get();
    play = std::make_unique<CDlgPlay>(*owner);
    owner->play = play.get();
    ASSERT_TRUE(play->Create(IDD_PLAY, owner.get()));
    play->m_hOwnerWnd = owner->GetSafeHwnd();
  }

  // Shown and playing a clip, as after the start of the presentation.
  void ShowPlaying() {
    play->ShowWindow(SW_SHOW);
    play->SetCurFile(MakeClip("W1.mp4"));
    play->OpenAndPlay();
  }

  // The playing clip ends: the surface is hidden and the owner told.
  void EndOfMedia() { Notify(PN_END_OF_MEDIA); }

  LRESULT Notify(WPARAM code) {
    return fw::SendMessageTo(play->GetSafeHwnd(), WM_PLAYER_NOTIFY, code,
                             play->Player().CurrentClip());
  }

  LRESULT Command(WPARAM code, int value) {
    return fw::SendMessageTo(play->GetSafeHwnd(), WM_REMOTE_COMMAND, code,
                             static_cast<LPARAM>(value));
  }

  void Forget() {
    playback::testing::ClearPlayerLog();
    owner->events.clear();
    owner->journal.clear();
  }

  bool SurfaceVisible() const { return play->PlayCtrl().IsWindowVisible() != FALSE; }

  std::unique_ptr<RecordingOwner> owner;
  std::unique_ptr<CDlgPlay> play;
};

TEST_F(PlaybackWindow, InitialisationPreparesPlayerScreenSizeVolumeAndCommandTarget) {
  struct Case {
    const char* config;
    int volume;
  };
  const Case cases[] = {
      {"[config]\nPlayVolume=35\n", 35},
      {"[config]\nWaitTime=5\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    fw::null::Reset();
    fw::null::SetScreenSize(1920, 1080);
    playback::testing::ClearPlayerLog();
    g_udpControl.hTargetWnd = nullptr;
    Create(c.config);

    const HWND surface = play->PlayCtrl().GetSafeHwnd();
    ASSERT_NE(surface, nullptr);
    const std::vector<PlayerCall> expected = {PlayerCall("Init"),
                                              PlayerCall("SetHWND", surface, play->GetSafeHwnd()),
                                              PlayerCall("Volume", c.volume)};
    EXPECT_EQ(PlayerLog(), expected);

    RECT client{};
    play->GetClientRect(&client);
    EXPECT_EQ(client.right - client.left, 1920);
    EXPECT_EQ(client.bottom - client.top, 1080);
    RECT surfaceClient{};
    play->PlayCtrl().GetClientRect(&surfaceClient);
    EXPECT_EQ(surfaceClient.right - surfaceClient.left, 1920);
    EXPECT_EQ(surfaceClient.bottom - surfaceClient.top, 1080);
    EXPECT_EQ(play->PlayCtrl().GetWindowText(), L"PlayCtrl");

    // Created hidden; the surface inside shows as soon as the window does.
    EXPECT_FALSE(play->IsWindowVisible());
    EXPECT_EQ(g_udpControl.hTargetWnd.load(), play->GetSafeHwnd());
    play->ShowWindow(SW_SHOW);
    EXPECT_TRUE(SurfaceVisible());
    EXPECT_TRUE(boxes.empty());

    play.reset();
    owner.reset();
  }
}

TEST_F(PlaybackWindow, OpenAndPlayWithAnEmptyPathChangesNothing) {
  Create("[config]\n");
  for (const bool surfaceShown : {true, false}) {
    SCOPED_TRACE(surfaceShown ? "surface shown" : "surface hidden");
    ShowPlaying();
    if (!surfaceShown) EndOfMedia();
    ASSERT_EQ(SurfaceVisible(), surfaceShown);
    Forget();
    play->SetCurFile(L"");
    play->OpenAndPlay();
    EXPECT_TRUE(PlayerLog().empty());
    EXPECT_EQ(SurfaceVisible(), surfaceShown);
    EXPECT_TRUE(owner->events.empty());
  }
}

TEST_F(PlaybackWindow, OnlyTheEndOfMediaNotificationEndsTheClip) {
  Create("[config]\n");
  ShowPlaying();
  Forget();
  for (const WPARAM other : {WPARAM{0}, WPARAM{7}, WPARAM{99}}) {
    EXPECT_EQ(Notify(other), 0);
  }
  EXPECT_TRUE(SurfaceVisible());
  EXPECT_TRUE(owner->events.empty());
  EXPECT_TRUE(PlayerLog().empty());

  EXPECT_EQ(Notify(PN_END_OF_MEDIA), 0);
  EXPECT_FALSE(SurfaceVisible());
  ASSERT_EQ(owner->events.size(), 1u);
  EXPECT_EQ(owner->events[0].code, PBE_CLIP_DONE);
  EXPECT_EQ(owner->events[0].lParam, 0);
  EXPECT_FALSE(owner->events[0].surfaceVisible);
  // The window itself stays up and black; only the surface went.
  EXPECT_TRUE(play->IsWindowVisible());
  EXPECT_TRUE(PlayerLog().empty());
}

// A notice posted for a clip and handled after the clip was replaced (a trigger, a remote
// stop) is about a clip no longer on screen: it must not cut the new clip off.
TEST_F(PlaybackWindow, ANoticeOfAReplacedClipIsIgnored) {
  Create("[config]\n");
  for (const WPARAM code : {PN_END_OF_MEDIA, PN_PLAY_FAILED}) {
    SCOPED_TRACE(code);
    ShowPlaying();
    const LPARAM oldClip = play->Player().CurrentClip();
    play->SetCurFile(MakeClip("S1.mp4"));
    play->OpenAndPlay();  // the switch comes before the notice is handled
    Forget();
    fw::SendMessageTo(play->GetSafeHwnd(), WM_PLAYER_NOTIFY, code, oldClip);
    fw::null::AdvanceTime(kFailedClipPauseMs * 2);
    EXPECT_TRUE(SurfaceVisible());
    EXPECT_TRUE(owner->events.empty());
    EXPECT_TRUE(owner->journal.empty());
    EXPECT_TRUE(PlayerLog().empty());
  }
}

// A clip that cannot be played: the surface goes black, the failure is counted and the owner
// told, with the clip; how long the screen stays black is the owner's (the controller's).
TEST_F(PlaybackWindow, AFailedClipIsHiddenCountedAndReportedToTheOwner) {
  Create("[config]\n");
  ShowPlaying();
  Forget();
  const LPARAM clip = play->Player().CurrentClip();
  Notify(PN_PLAY_FAILED);
  EXPECT_FALSE(SurfaceVisible());
  EXPECT_EQ(owner->journal, std::vector<std::string>{"failed"});
  EXPECT_EQ(owner->failed, std::vector<LPARAM>{clip});
  EXPECT_TRUE(owner->events.empty()) << "no clip-done of its own";
  fw::null::AdvanceTime(kFailedClipPauseMs * 3);
  EXPECT_TRUE(owner->events.empty());

  remote::KioskStatus status;
  fw::SendMessageTo(play->GetSafeHwnd(), WM_REMOTE_STATUS, 0, reinterpret_cast<LPARAM>(&status));
  EXPECT_EQ(status.failedClips, 1);
  EXPECT_EQ(status.state, L"standby") << "the owner's part of the reply";
}

// Every hour one line of the same figures as the status reply goes to the event log, so a
// night's health can be read in the morning.
TEST_F(PlaybackWindow, WritesItsHealthToTheEventLogEveryHour) {
  Create("[config]\n");
  const std::filesystem::path log = std::filesystem::path(Folder()) / "health.log";
  eventlog::Open(log);
  ShowPlaying();
  fw::null::AdvanceTime(kHealthLogMs - 1);
  eventlog::Flush();
  EXPECT_FALSE(std::filesystem::exists(log) && std::filesystem::file_size(log) > 0);
  fw::null::AdvanceTime(1);
  fw::null::AdvanceTime(kHealthLogMs);
  eventlog::Close();

  std::ifstream in(log);
  std::vector<std::string> health;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" health orvanta=1;") != std::string::npos) health.push_back(line);
  }
  ASSERT_EQ(health.size(), 2u);
  EXPECT_NE(health[0].find(";failed_clips=0;frames_drawn="), std::string::npos) << health[0];
  EXPECT_NE(health[0].find(";ui_delay_ms="), std::string::npos) << health[0];
}

// A flood of volume commands changes the level at once each time, but the settings file is
// written with the first level, then at most every kVolumeWriteMs with the last one, and at
// the end.
TEST_F(PlaybackWindow, AVolumeFloodWritesTheLastLevelAtMostEveryHalfSecond) {
  Create("[config]\nPlayVolume=50\n");
  ShowPlaying();
  for (int i = 0; i < 1000; ++i) Command(i % 3 == 2 ? RC_VOLUME_DOWN : RC_VOLUME_UP, 0);
  EXPECT_EQ(play->Player().GetVolume(), 100);
  EXPECT_EQ(ConfigValue(L"config", L"PlayVolume"), L"60") << "the first level, written at once";
  fw::null::AdvanceTime(kVolumeWriteMs);
  EXPECT_EQ(ConfigValue(L"config", L"PlayVolume"), L"100");
  fw::null::AdvanceTime(kVolumeWriteMs);
  EXPECT_FALSE(fw::null::IsTimerRunning(play->GetSafeHwnd(), TIMER_VOLUME_WRITE))
      << "nothing left to write";

  // A single command is written at once, and the last of a burst is kept at exit.
  Command(RC_VOLUME_DOWN, 0);
  EXPECT_EQ(ConfigValue(L"config", L"PlayVolume"), L"90");
  Command(RC_VOLUME_DOWN, 0);
  Command(RC_VOLUME_DOWN, 0);
  EXPECT_EQ(ConfigValue(L"config", L"PlayVolume"), L"90");
  play.reset();
  EXPECT_EQ(ConfigValue(L"config", L"PlayVolume"), L"70");
}

// Every remote command from one starting point: shown, a clip opened, volume 35 from the
// file, and the surface shown or hidden as the row says.
struct CommandRow {
  WPARAM code;
  int value;
  bool surfaceBefore;
  std::vector<PlayerCall> calls;
  bool surfaceAfter;
  std::vector<std::string> journal;  // what the owner saw, in order
  const wchar_t* playVolume;         // PlayVolume in the file after; nullptr: file untouched
};

std::vector<CommandRow> CommandRows() {
  using P = PlayerCall;
  return {
      {RC_PLAY_PREV, 0, true, {}, true, {}, nullptr},
      {RC_PLAY_NEXT, 0, false, {}, false, {}, nullptr},
      {RC_PLAY_MODE, 3, true, {}, true, {}, nullptr},
      {RC_OTHER, 0, true, {}, true, {}, nullptr},
      {0, 0, true, {}, true, {}, nullptr},
      {24, 0, false, {}, false, {}, nullptr},
      {0x10000 + RC_STOP, 0, true, {}, true, {}, nullptr},  // not a stop: the whole code counts
      {RC_SPEED, 0, true, {P("SeekForward")}, true, {}, nullptr},
      {RC_REWIND, 0, true, {P("SeekBackward")}, true, {}, nullptr},
      {RC_PLAY, 3, false, {P("Play")}, true, {}, nullptr},
      {RC_PLAY, 0, true, {P("Play")}, true, {}, nullptr},
      {RC_RESUME, 0, false, {P("Play")}, true, {}, nullptr},
      {RC_PAUSE, 0, true, {P("Pause")}, true, {}, nullptr},
      {RC_STOP, 0, true, {P("Stop")}, false, {"stop"}, nullptr},
      {RC_VOLUME_UP, 0, true, {P("VolumeIncrease")}, true, {}, L"45"},
      {RC_VOLUME_DOWN, 0, true, {P("VolumeReduce")}, true, {}, L"25"},
      {RC_VOLUME_SET, 0, true, {P("Volume", 0)}, true, {}, nullptr},
      {RC_VOLUME_SET, -7, true, {P("Volume", 0)}, true, {}, nullptr},
      {RC_VOLUME_SET, INT_MIN, true, {P("Volume", 0)}, true, {}, nullptr},
      {RC_VOLUME_SET, 1, true, {P("Volume", 1)}, true, {}, nullptr},
      {RC_VOLUME_SET, 55, true, {P("Volume", 55)}, true, {}, nullptr},
      {RC_MUTE_ON, 0, true, {P("SetMute", 1)}, true, {}, nullptr},
      {RC_MUTE_OFF, 9, true, {P("SetMute", 0)}, true, {}, nullptr},
  };
}

TEST_F(PlaybackWindow, RemoteCommandTable) {
  for (const CommandRow& row : CommandRows()) {
    SCOPED_TRACE("code " + std::to_string(row.code) + " value " + std::to_string(row.value) +
                 (row.surfaceBefore ? ", surface shown" : ", surface hidden"));
    fw::null::Reset();
    Create("[config]\nPlayVolume=35\nWaitTime=5\n");
    ShowPlaying();
    if (!row.surfaceBefore) EndOfMedia();
    ASSERT_EQ(SurfaceVisible(), row.surfaceBefore);
    Forget();
    const int cursor = fw::null::CursorCounter();
    const std::string fileBefore = ReadConfig();

    EXPECT_EQ(Command(row.code, row.value), 0);

    EXPECT_EQ(PlayerLog(), row.calls);
    EXPECT_EQ(SurfaceVisible(), row.surfaceAfter);
    EXPECT_EQ(owner->journal, row.journal);
    for (const auto& event : owner->events) EXPECT_EQ(event.lParam, 0);
    // A command never hides or shows the window itself, nor the cursor.
    EXPECT_TRUE(play->IsWindowVisible());
    EXPECT_EQ(fw::null::CursorCounter(), cursor);
    if (row.playVolume == nullptr) {
      EXPECT_EQ(ReadConfig(), fileBefore);
    } else {
      EXPECT_EQ(ConfigValue(L"config", L"PlayVolume"), row.playVolume);
      EXPECT_EQ(ConfigValue(L"config", L"WaitTime"), L"5");
    }
    play.reset();
    owner.reset();
  }
}

// A stop is the owner's to carry out: the window only tells it, and GoBlack hides the surface
// and stops the player, leaving the window up.
TEST_F(PlaybackWindow, StopIsReportedToTheOwnerWhichHasTheScreenGoBlack) {
  Create("[config]\n");
  ShowPlaying();
  Forget();
  Command(RC_STOP, 0);
  EXPECT_EQ(owner->journal, std::vector<std::string>{"stop"});
  EXPECT_TRUE(owner->events.empty());
  EXPECT_FALSE(SurfaceVisible());
  EXPECT_EQ(LastPlayerCall(), "Stop");
  EXPECT_TRUE(play->IsWindowVisible());
}

TEST_F(PlaybackWindow, ItsPlayerLetsGoOfTheVideoChildBeforeTheChildGoes) {
  Create("[config]\n");
  ShowPlaying();
  Forget();
  // The owner goes (the program ends): the playback window and its video child go with it.
  owner->DestroyWindow();
  EXPECT_EQ(play->GetSafeHwnd(), nullptr);
  EXPECT_EQ(play->PlayCtrl().GetSafeHwnd(), nullptr);
  EXPECT_EQ(LastPlayerCall(), "Close");
}

TEST_F(PlaybackWindow, PlayAndResumeWhileTheWindowIsHiddenLeaveItHidden) {
  for (const WPARAM code : {WPARAM{RC_PLAY}, WPARAM{RC_RESUME}}) {
    SCOPED_TRACE("code " + std::to_string(code));
    fw::null::Reset();
    Create("[config]\n");
    ShowPlaying();
    EndOfMedia();
    play->ShowWindow(SW_HIDE);
    Forget();

    Command(code, 0);
    EXPECT_EQ(PlayerLog(), std::vector<PlayerCall>{PlayerCall("Play")});
    EXPECT_FALSE(play->IsWindowVisible());
    EXPECT_FALSE(fw::null::IsShownOnScreen(play->GetSafeHwnd()));
    // The surface was marked visible: it is there as soon as the window shows again.
    play->ShowWindow(SW_SHOW);
    EXPECT_TRUE(SurfaceVisible());
    play.reset();
    owner.reset();
  }
}

// --- The playback window inside the main dialog ------------------------------------------

// What the main dialog found when a playback event reached it.
struct Seen {
  WPARAM code;
  bool windowVisible;
  bool surfaceVisible;
  PLAY_STATE playerState;
  int cursor;
  int playIndex;
  int presence;
};

class WatchedDialog : public COrvantaDlg {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLAYBACK_EVENT) {
      seen.push_back({wParam, m_dlgPlay.IsWindowVisible() != FALSE,
                      m_dlgPlay.PlayCtrl().IsWindowVisible() != FALSE,
                      m_dlgPlay.Player().GetPlayState(), fw::null::CursorCounter(), m_nPlayIndex,
                      m_bPresence});
    }
    return COrvantaDlg::WindowProc(message, wParam, lParam);
  }

  std::vector<Seen> seen;
};

class PlaybackInMainDialog : public PresentationTest {
 protected:
  std::unique_ptr<COrvantaDlg> MakeDialog() override { return std::make_unique<WatchedDialog>(); }

  std::vector<Seen>& SeenEvents() { return static_cast<WatchedDialog&>(*dlg).seen; }
  HWND Surface() const { return dlg->m_dlgPlay.PlayCtrl().GetSafeHwnd(); }
};

TEST_F(PlaybackInMainDialog, EnterDoesNothingWhilePlaying) {
  OpenDialog(StandardConfig());
  Start();
  playback::testing::ClearPlayerLog();
  const int cursor = fw::null::CursorCounter();
  fw::null::KeyDown(dlg->m_dlgPlay.GetSafeHwnd(), VK_RETURN);
  EXPECT_TRUE(dlg->m_dlgPlay.IsWindowVisible());
  EXPECT_TRUE(fw::null::IsShownOnScreen(Surface()));
  EXPECT_TRUE(PlayerLog().empty());
  EXPECT_TRUE(SeenEvents().empty());
  EXPECT_EQ(fw::null::CursorCounter(), cursor);
  EXPECT_EQ(dlg->m_dlgPlay.Player().GetPlayState(), PS_PLAYING);
}

TEST_F(PlaybackInMainDialog, EscShowsTheCursorStopsAndTellsTheOwnerBeforeHiding) {
  OpenDialog(StandardConfig());
  Start();
  ASSERT_EQ(fw::null::CursorCounter(), -1);
  playback::testing::ClearPlayerLog();
  Esc();
  ASSERT_EQ(SeenEvents().size(), 1u);
  const Seen& exit = SeenEvents()[0];
  EXPECT_EQ(exit.code, PBE_USER_EXIT);
  EXPECT_TRUE(exit.windowVisible);  // hidden only after the owner has handled the event
  EXPECT_EQ(exit.playerState, PS_STOPPED);
  EXPECT_EQ(exit.cursor, 0);
  EXPECT_EQ(PlayerLog(), std::vector<PlayerCall>{PlayerCall("Stop")});
  EXPECT_FALSE(dlg->m_dlgPlay.IsWindowVisible());
  EXPECT_EQ(fw::null::CursorCounter(), 0);
}

// A remote stop during a sensor clip: black, the sensor ring from slot 1, presence gone, and
// the clip-done rules start the wait; the window stays up, the cursor as it was.
TEST_F(PlaybackInMainDialog, RemoteStopClearsTheSensorSequenceAndGoesToTheWait) {
  OpenDialog(StandardConfig());
  Start();
  Trigger();
  ASSERT_EQ(dlg->m_nPlayIndex, 1);
  ASSERT_EQ(dlg->m_bPresence, 1);
  const int cursor = fw::null::CursorCounter();
  SeenEvents().clear();
  playback::testing::ClearPlayerLog();
  RemoteCommand(RC_STOP);
  EXPECT_TRUE(SeenEvents().empty()) << "decided in the controller, no message round trip";
  EXPECT_EQ(dlg->m_nPlayIndex, 0);
  EXPECT_EQ(dlg->m_bPresence, 0);
  EXPECT_EQ(dlg->m_bSensorClip, 0);
  EXPECT_TRUE(TimerRunning(TIMER_SENSOR_WAIT));
  ASSERT_FALSE(PlayerLog().empty());
  EXPECT_EQ(PlayerLog().front().name, "Stop");
  EXPECT_FALSE(dlg->m_dlgPlay.PlayCtrl().IsWindowVisible());
  EXPECT_EQ(dlg->m_dlgPlay.Player().GetPlayState(), PS_STOPPED);
  EXPECT_TRUE(dlg->m_dlgPlay.IsWindowVisible());
  EXPECT_EQ(fw::null::CursorCounter(), cursor);
}

// A clip that cannot be played leaves the screen black for a second (timer 3 of the main
// dialog), then counts as ended; a switch during that second wins over it.
TEST_F(PlaybackInMainDialog, AFailedClipEndsAfterABlackPause) {
  OpenDialog(StandardConfig());
  Start();
  auto fail = [&] {
    fw::SendMessageTo(dlg->m_dlgPlay.GetSafeHwnd(), WM_PLAYER_NOTIFY, PN_PLAY_FAILED,
                      dlg->m_dlgPlay.Player().CurrentClip());
  };
  fail();
  EXPECT_FALSE(dlg->m_dlgPlay.PlayCtrl().IsWindowVisible());
  ASSERT_EQ(fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_FAILED_CLIP), kFailedClipPauseMs);
  fw::null::AdvanceTime(kFailedClipPauseMs - 1);
  EXPECT_EQ(OpenedClips().size(), 1u);
  fw::null::AdvanceTime(1);
  ASSERT_EQ(OpenedClips().size(), 2u);
  EXPECT_EQ(ClipName(OpenedClips().back()), L"W3");
  EXPECT_FALSE(TimerRunning(TIMER_FAILED_CLIP));
  fw::null::AdvanceTime(kFailedClipPauseMs * 3);
  EXPECT_EQ(OpenedClips().size(), 2u) << "one clip-done per failure";

  fail();
  Trigger();  // S1 replaces the failed W3 during the pause
  ASSERT_EQ(OpenedClips().size(), 3u);
  fw::null::AdvanceTime(kFailedClipPauseMs * 2);
  EXPECT_EQ(OpenedClips().size(), 3u);
  EXPECT_TRUE(dlg->m_dlgPlay.PlayCtrl().IsWindowVisible());
}

TEST_F(PlaybackInMainDialog, NoBlackFlashWhenTheNextClipFollowsAtOnce) {
  OpenDialog(StandardConfig());
  Start();
  ASSERT_TRUE(fw::null::IsShownOnScreen(Surface()));
  // Standby to standby, then a sensor clip to the next while presence is held.
  EndClip();
  Trigger();
  EndClip();
  ASSERT_EQ(OpenedClips().size(), 4u);  // W1, W3, S1, S2
  ASSERT_EQ(SeenEvents().size(), 2u);
  for (const Seen& s : SeenEvents()) {
    EXPECT_EQ(s.code, PBE_CLIP_DONE);
    EXPECT_FALSE(s.surfaceVisible);  // hidden in between, as the window says...
  }
  EXPECT_EQ(fw::null::ScreenHideCount(Surface()), 0);  // ...but never on screen
  EXPECT_TRUE(fw::null::IsShownOnScreen(Surface()));

  // Without presence the clip's end leaves the screen black for the wait.
  FireTimer(TIMER_PRESENCE_HOLD);
  EndClip();
  EXPECT_EQ(OpenedClips().size(), 4u);
  EXPECT_EQ(fw::null::ScreenHideCount(Surface()), 1);
  EXPECT_FALSE(fw::null::IsShownOnScreen(Surface()));
}

TEST_F(PlaybackInMainDialog, VolumeChangedRemotelyIsAppliedAtTheNextStart) {
  struct Case {
    int code;
    const wchar_t* written;
    int nextStart;
  };
  const Case cases[] = {{RC_VOLUME_UP, L"50", 50}, {RC_VOLUME_DOWN, L"30", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    OpenDialog(StandardConfig("PlayVolume=40\n"));
    RemoteCommand(c.code);
    EXPECT_EQ(ConfigValue(L"config", L"PlayVolume"), c.written);
    ReopenDialog();
    int applied = -1;
    for (const auto& call : PlayerLog()) {
      if (call.name == "Volume") applied = call.value;
    }
    EXPECT_EQ(applied, c.nextStart);
  }
}

}  // namespace
}  // namespace producttest
