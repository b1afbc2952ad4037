// The main dialog's part in seamless switches and in unattended running: what it cues in each
// state, slots whose file is missing at start, timers from hand-edited settings, saves that
// fail, and what it tells a controller that asks for the status.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/messages.h"
#include "framework/null/null_backend.h"
#include "platform/utf8.h"
#include "playback/testing/player_log.h"
#include "presentation/orvanta_dlg.h"
#include "presentation_fixture.h"
#include "remote/remote_command.h"
#include "remote/status_report.h"
#include "remote/udp_control.h"
#include "resources/resource.h"

namespace producttest {
namespace {

using playback::testing::CuedFiles;

class PresentationRobustness : public PresentationTest {
 protected:
  std::vector<std::wstring> Cued() const {
    std::vector<std::wstring> names;
    for (const std::wstring& path : CuedFiles()) names.push_back(ClipName(path));
    return names;
  }

  remote::KioskStatus Status() {
    remote::KioskStatus status;
    fw::SendMessageTo(dlg->m_dlgPlay.GetSafeHwnd(), WM_REMOTE_STATUS, 0,
                      reinterpret_cast<LPARAM>(&status));
    return status;
  }
};

using Names = std::vector<std::wstring>;

// At every step the player holds the standby clip the ring would take next and the sensor
// clip a visitor would start, and the clips opened are the ones they were before cueing.
TEST_F(PresentationRobustness, TheNextClipsAreCuedInEveryState) {
  OpenDialog(StandardConfig());  // standby W1, W3; sensor S1, S2
  EXPECT_EQ(Cued(), (Names{L"W1", L"S1"})) << "ready before the start";

  struct Step {
    const char* what;
    std::function<void()> act;
    const wchar_t* opened;  // nullptr: nothing opened
    Names cued;
  };
  const Step steps[] = {
      {"start", [this] { Start(); }, L"W1", {L"W3", L"S1"}},
      {"standby clip ends", [this] { EndClip(); }, L"W3", {L"W1", L"S1"}},
      {"visitor", [this] { Trigger(); }, L"S1", {L"W1", L"S2"}},
      {"sensor clip ends, presence held", [this] { EndClip(); }, L"S2", {L"W1", L"S1"}},
      {"presence released", [this] { FireTimer(TIMER_PRESENCE_HOLD); }, nullptr, {L"W1", L"S1"}},
      {"sensor clip ends: black wait", [this] { EndClip(); }, nullptr, {L"W1", L"S1"}},
      {"wait over", [this] { FireTimer(TIMER_SENSOR_WAIT); }, L"W1", {L"W3", L"S1"}},
      {"visitor", [this] { Trigger(); }, L"S1", {L"W3", L"S2"}},
      {"remote stop", [this] { RemoteCommand(RC_STOP); }, nullptr, {L"W3", L"S1"}},
      {"wait over", [this] { FireTimer(TIMER_SENSOR_WAIT); }, L"W3", {L"W1", L"S1"}},
      {"editor deletes standby slot 1",
       [this] { fw::null::ClickButton(dlg->GetSafeHwnd(), IDC_WAIT_DELETE1); },
       nullptr,
       {L"W3", L"S1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t before = OpenedClips().size();
    step.act();
    const auto opened = OpenedClips();
    if (step.opened == nullptr) {
      EXPECT_EQ(opened.size(), before);
    } else {
      ASSERT_EQ(opened.size(), before + 1);
      EXPECT_EQ(ClipName(opened.back()), step.opened);
    }
    EXPECT_EQ(Cued(), step.cued);
  }
}

// A ring of one clip: the clip just opened from its cue is also the one that comes next, so it
// is cued again after every switch, in standby and in the sensor ring alike.
TEST_F(PresentationRobustness, ARingOfOneClipIsCuedAgainAfterEverySwitch) {
  const std::wstring standby = MakeClip("W1.mp4");
  const std::wstring sensor = MakeClip("S1.mp4");
  OpenDialog("[config]\nWaitTime=0\nResetComSecond=3\n[WaitList]\none=" +
             platform::ToUtf8(standby) + "\n[PlayList]\none=" + platform::ToUtf8(sensor) + "\n");
  const struct {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"start", [this] { Start(); }},
      {"standby clip ends", [this] { EndClip(); }},
      {"visitor", [this] { Trigger(); }},
      {"sensor clip ends, presence held", [this] { EndClip(); }},
      {"presence released, clip ends, wait over",
       [this] {
         FireTimer(TIMER_PRESENCE_HOLD);
         EndClip();
         FireTimer(TIMER_SENSOR_WAIT);
       }},
      {"visitor again", [this] { Trigger(); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t before = OpenedClips().size();
    step.act();
    EXPECT_GT(OpenedClips().size(), before);
    EXPECT_EQ(Cued(), (Names{L"W1", L"S1"}));
  }
}

// One start with the clip share not mounted yet must not erase the playlist: the slot is left
// out of the ring and its edit stays empty, but the file keeps the path, unless the operator
// changed that slot.
TEST_F(PresentationRobustness, ASlotWhoseFileIsMissingAtStartKeepsItsPath) {
  const std::wstring late = MakeClip("late.mp4");
  const std::wstring laterStill = MakeClip("later.mp4");
  OpenDialog(StandardConfig(
      "", "two=" + platform::ToUtf8(late) + "\nfour=" + platform::ToUtf8(laterStill) + "\n"));
  CloseDialog();
  std::filesystem::remove(std::filesystem::path(late));
  std::filesystem::remove(std::filesystem::path(laterStill));
  ReopenDialog();
  EXPECT_EQ(dlg->m_strWaitList[1], L"");
  EXPECT_EQ(dlg->GetDlgItemText(IDC_WAIT_EDIT2), L"");
  Start();
  EndClip();
  EXPECT_EQ(ClipName(OpenedClips().back()), L"W3") << "the missing slot is not played";
  // The operator clears slot 4 in this run: that one is really gone.
  fw::null::ClickButton(dlg->GetSafeHwnd(), IDC_WAIT_DELETE4);
  CloseDialog();
  EXPECT_EQ(ConfigValue(L"WaitList", L"two"), late);
  EXPECT_EQ(ConfigValue(L"WaitList", L"four"), L"");
}

// Timings from a hand-edited file are clamped to 0..86400 s when their timer starts.
TEST_F(PresentationRobustness, TimersFromOutOfRangeSettingsAreClamped) {
  struct Case {
    int seconds;
    UINT period;
  };
  for (const Case c : {Case{-5, 0u}, Case{0, 0u}, Case{7, 7000u}, Case{86400, 86400000u},
                       Case{86401, 86400000u}, Case{2147483647, 86400000u}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(SecondsToTimerMs(c.seconds), c.period);
  }
  const std::string huge = std::to_string(4294968);  // * 1000 wraps a 32-bit period to 704 ms
  OpenDialog(StandardConfig("DelayPlay=" + huge + "\nStartPlay=1\n"));
  EXPECT_EQ(fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_DELAYED_START), 86400000u);
  dlg->m_nResetComSecond = -3;
  dlg->m_nWaitTime = 100000;
  fw::null::AdvanceTime(86400000);
  Trigger();
  // 0 ms, which the timer service raises to its minimum, as Windows does: not weeks.
  const auto hold = fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_PRESENCE_HOLD);
  ASSERT_TRUE(hold.has_value());
  EXPECT_LE(*hold, 10u);
  FireTimer(TIMER_PRESENCE_HOLD);
  EndClip();
  EXPECT_EQ(fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_SENSOR_WAIT), 86400000u);
}

// A save that cannot be written is reported once, naming the file, not once per key.
TEST_F(PresentationRobustness, AFailedSaveIsReportedOnceWithTheFile) {
  OpenDialog(StandardConfig());
  std::filesystem::remove_all("Bin");
  std::filesystem::create_directories("Bin/config.ini");  // a folder where the file was
  boxes.clear();
  CloseDialog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind(L"设置未能保存:", 0), 0u);
  EXPECT_NE(boxes[0].text.find(settings::kConfigFilePath), std::wstring::npos);
  EXPECT_EQ(boxes[0].caption, L"信息提示");
}

// What a controller learns in each state of the presentation.
TEST_F(PresentationRobustness, StatusTellsStateClipSlotAndPresence) {
  OpenDialog(StandardConfig());
  EXPECT_EQ(Status().state, L"dialog");
  EXPECT_EQ(Status().lastTriggerS, -1);
  Start();
  EndClip();
  auto status = Status();
  EXPECT_EQ(status.state, L"standby");
  EXPECT_EQ(status.clip, L"W3.mp4");
  EXPECT_EQ(status.slot, 3);
  EXPECT_FALSE(status.presence);
  Trigger();
  status = Status();
  EXPECT_EQ(status.state, L"sensor");
  EXPECT_EQ(status.clip, L"S1.mp4");
  EXPECT_EQ(status.slot, 1);
  EXPECT_TRUE(status.presence);
  EXPECT_EQ(status.lastTriggerS, 0);
  RemoteCommand(RC_PAUSE);
  EXPECT_TRUE(Status().paused);
  RemoteCommand(RC_RESUME);
  FireTimer(TIMER_PRESENCE_HOLD);
  EndClip();
  status = Status();
  EXPECT_EQ(status.state, L"wait");
  EXPECT_EQ(status.clip, L"");
  EXPECT_EQ(status.slot, 0);
  Esc();
  EXPECT_EQ(Status().state, L"dialog");
}

}  // namespace
}  // namespace producttest
