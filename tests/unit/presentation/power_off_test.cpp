// The scheduled power-off: the hour read once, a minute timer, one request when the local
// hour matches, and the settings saved before the request.
#include "platform/power_off.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings_keys.h"
#include "framework/null/null_backend.h"
#include "platform/clock.h"
#include "presentation_fixture.h"

namespace producttest {
namespace {

// Local time runs with the null backend's manual clock from a chosen start.
class ManualClock : public platform::Clock {
 public:
  int LocalHour() const override {
    if (broken) return -1;
    const unsigned long long seconds = startSeconds + fw::null::Now() / 1000;
    return static_cast<int>((seconds / 3600) % 24);
  }
  unsigned long long startSeconds = 0;
  bool broken = false;
};

class RecordingPower : public platform::PowerService {
 public:
  explicit RecordingPower(std::function<std::string()> snapshot) : snapshot_(std::move(snapshot)) {}
  void EnableShutdownPrivilege() override { calls.push_back("privilege"); }
  void RequestPowerOff() override {
    calls.push_back("power-off");
    fileAtRequest = snapshot_();
  }
  std::vector<std::string> calls;
  std::string fileAtRequest;

 private:
  std::function<std::string()> snapshot_;
};

// A system that takes the request and never answers (a hung logind) until the test lets it.
class HangingPower : public platform::PowerService {
 public:
  void EnableShutdownPrivilege() override {}
  void RequestPowerOff() override {
    std::unique_lock lock(mutex_);
    asked_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return answered_; });
  }
  bool WaitUntilAsked() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return asked_; });
  }
  bool Answered() {
    std::lock_guard lock(mutex_);
    return answered_;
  }
  void Answer() {
    std::lock_guard lock(mutex_);
    answered_ = true;
    changed_.notify_all();
  }
  // Read by the request's thread once the request returned: its last touch of the service.
  std::wstring LastRefusal() const override {
    std::lock_guard lock(mutex_);
    read_ = true;
    changed_.notify_all();
    return {};
  }
  // The request's thread is done with the service, so no later test meets it.
  bool WaitUntilRead() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return read_; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool asked_ = false;
  bool answered_ = false;
  mutable bool read_ = false;
};

constexpr unsigned long long At(int hour, int minute, int second = 0) {
  return static_cast<unsigned long long>(hour) * 3600 + minute * 60 + second;
}
constexpr unsigned long long kMinute = 60000;

class PowerOff : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    platform::SetClockForTesting(&clock);
    platform::SetPowerServiceForTesting(&power);
  }
  void TearDown() override {
    PresentationTest::TearDown();
    platform::SetClockForTesting(nullptr);
    platform::SetPowerServiceForTesting(nullptr);
  }
  void OpenWithHour(const std::string& hourLine, unsigned long long startSeconds) {
    clock.startSeconds = startSeconds;
    OpenDialog(StandardConfig(hourLine));
    power.calls.clear();
  }
  ManualClock clock;
  RecordingPower power{[this] { return ReadConfig(); }};
};

TEST_F(PowerOff, NoHourNoTimer) {
  // Below 0 is no power-off too: -1 would otherwise match the hour of a clock that cannot
  // tell the time.
  for (const char* line : {"", "PowerOffHour=0\n", "PowerOffHour=-1\n", "PowerOffHour=-7\n"}) {
    OpenWithHour(line, At(0, 0, 30));
    clock.broken = true;
    EXPECT_FALSE(TimerRunning(TIMER_POWER_OFF)) << line;
    fw::null::AdvanceTime(24 * 60 * kMinute);
    EXPECT_TRUE(power.calls.empty()) << line;
  }
}

TEST_F(PowerOff, FirstMatchingMinuteCheckRequestsOnce) {
  struct Case {
    const char* line;
    unsigned long long start;
    int hourMember;
    unsigned long long minutesUntilRequest;
  } cases[] = {
      {"PowerOffHour=24\n", At(23, 59, 30), 0, 1},    // midnight: the first check after 00:00
      {"PowerOffHour=18\n", At(17, 59, 30), 18, 1},   // the check at 18:00:30
      {"PowerOffHour=18\n", At(18, 20), 18, 1},       // a late start inside the hour
      {"PowerOffHour=18\n", At(19, 0), 18, 23 * 60},  // the next day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OpenWithHour(c.line, c.start);
    EXPECT_EQ(dlg->m_nPowerOffHour, c.hourMember);
    EXPECT_EQ(fw::null::TimerPeriod(dlg->GetSafeHwnd(), TIMER_POWER_OFF), 60000u);
    fw::null::AdvanceTime((c.minutesUntilRequest - 1) * kMinute);
    EXPECT_TRUE(power.calls.empty());
    fw::null::AdvanceTime(kMinute);
    EXPECT_EQ(power.calls, (std::vector<std::string>{"privilege", "power-off"}));
    // One attempt only: the timer is gone and nothing is asked again.
    EXPECT_FALSE(TimerRunning(TIMER_POWER_OFF));
    fw::null::AdvanceTime(48 * 60 * kMinute);
    EXPECT_EQ(power.calls.size(), 2u);
  }
}

TEST_F(PowerOff, UnknownLocalTimeMatchesNothing) {
  OpenWithHour("PowerOffHour=18\n", At(18, 0));
  clock.broken = true;
  fw::null::AdvanceTime(5 * kMinute);
  EXPECT_TRUE(power.calls.empty());
  clock.broken = false;
  fw::null::AdvanceTime(kMinute);
  EXPECT_EQ(power.calls.size(), 2u);
}

TEST_F(PowerOff, HoursAboveTwentyFourNeverMatch) {
  OpenWithHour("PowerOffHour=25\n", At(0, 0));
  fw::null::AdvanceTime(25 * 60 * kMinute);
  EXPECT_TRUE(power.calls.empty());
  EXPECT_TRUE(TimerRunning(TIMER_POWER_OFF));
}

// The kiosk is alone at that hour: a settings file that cannot be written puts nothing in front
// of the request (no box for each key, not even one for the file).
TEST_F(PowerOff, AFailedSaveBeforeThePowerOffAsksNobody) {
  OpenWithHour("PowerOffHour=18\n", At(17, 59, 30));
  std::filesystem::remove_all("Bin");
  boxes.clear();
  fw::null::AdvanceTime(kMinute);
  EXPECT_EQ(power.calls, (std::vector<std::string>{"privilege", "power-off"}));
  EXPECT_TRUE(boxes.empty());
}

// The kiosk's UI thread does not wait for a system that does not answer: the check gives up
// on the answer and returns, the request still pending.
TEST_F(PowerOff, ARequestTheSystemDoesNotAnswerDoesNotHoldTheDialog) {
  static HangingPower hanging;  // outlives the request's thread
  OpenWithHour("PowerOffHour=18\n", At(17, 59, 30));
  platform::SetPowerServiceForTesting(&hanging);
  fw::null::AdvanceTime(kMinute);
  EXPECT_TRUE(hanging.WaitUntilAsked());
  EXPECT_FALSE(hanging.Answered());
  EXPECT_FALSE(TimerRunning(TIMER_POWER_OFF));
  hanging.Answer();
  EXPECT_TRUE(hanging.WaitUntilRead());
}

TEST_F(PowerOff, SettingsChangedInTheRunAreSavedBeforeTheRequest) {
  OpenWithHour("PowerOffHour=18\n", At(17, 59, 30));
  dlg->m_nWaitTime = 77;
  dlg->m_strPlayList[4] = MakeClip("S5.mp4");
  fw::null::AdvanceTime(kMinute);
  ASSERT_EQ(power.calls.size(), 2u);
  EXPECT_NE(power.fileAtRequest.find("77"), std::string::npos);
  EXPECT_NE(power.fileAtRequest.find("S5.mp4"), std::string::npos);
}

}  // namespace
}  // namespace producttest
