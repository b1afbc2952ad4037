/*
 * Checks the power-off calls against substituted services, so that no test turns the machine off.
 * One service records its calls; the other blocks until told to answer, which shows both sides of
 * the time limit. The setter returns the service it displaces, or null for the build's own, and
 * each test ends by putting null back.
 */
#include "platform/power_off.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class RecordingPowerService final : public platform::PowerService {
 public:
  void EnableShutdownPrivilege() override { calls.push_back("EnableShutdownPrivilege"); }
  void RequestPowerOff() override { calls.push_back("RequestPowerOff"); }
  std::vector<std::string> calls;
};

TEST(PowerOff, CallsReachTheSubstitutedServiceInOrder) {
  RecordingPowerService first;
  ASSERT_EQ(platform::SetPowerServiceForTesting(&first), nullptr) << "the build's own was in use";
  platform::EnableShutdownPrivilege();
  platform::RequestForcedPowerOff();
  EXPECT_EQ(first.calls, (std::vector<std::string>{"EnableShutdownPrivilege", "RequestPowerOff"}));

  RecordingPowerService second;
  EXPECT_EQ(platform::SetPowerServiceForTesting(&second), &first);
  platform::RequestForcedPowerOff();
  EXPECT_EQ(second.calls, std::vector<std::string>{"RequestPowerOff"});
  EXPECT_EQ(first.calls.size(), 2u) << "a displaced service gets nothing more";

  EXPECT_EQ(platform::SetPowerServiceForTesting(nullptr), &second);
}

// A system that does not answer (a hung logind) holds the caller no longer than the limit;
// its request goes on, and a system that answers in time is heard out.
class SlowPowerService final : public platform::PowerService {
 public:
  void EnableShutdownPrivilege() override {}
  void RequestPowerOff() override {
    std::unique_lock lock(mutex_);
    // The wait gives up the mutex while it blocks, so Answer can take it from the test's thread.
    changed_.wait(lock, [this] { return answered_; });
  }
  std::wstring LastRefusal() const override {
    std::lock_guard lock(mutex_);
    // Being asked for the refusal is the sign that a request has come back from RequestPowerOff,
    // so it is counted even in this const method.
    ++reported_;
    changed_.notify_all();
    return L"polkit said no";
  }
  void Answer() {
    std::lock_guard lock(mutex_);
    answered_ = true;
    changed_.notify_all();
  }
  bool WaitUntilReported(int count) {
    std::unique_lock lock(mutex_);
    // Checks the count before it sleeps, so a report made before this call is not missed.
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return reported_ >= count; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool answered_ = false;
  mutable int reported_ = 0;
};

TEST(PowerOff, ARequestTheSystemDoesNotAnswerIsGivenUpAfterTheLimit) {
  using namespace std::chrono_literals;
  static SlowPowerService service;  // outlives the request's thread, whatever happens here
  ASSERT_EQ(platform::SetPowerServiceForTesting(&service), nullptr);
  EXPECT_EQ(platform::RequestForcedPowerOff(20ms), L"no answer within 20 ms");
  // Frees the request still blocked from the call above. The answer stays set, so the next request
  // does not block at all.
  service.Answer();
  EXPECT_TRUE(service.WaitUntilReported(1)) << "the request did not go on after the limit";
  // Answered in time, the system's refusal comes back.
  EXPECT_EQ(platform::RequestForcedPowerOff(60s), L"polkit said no");
  // The count runs on over both requests: one given up by its caller and one answered in time.
  EXPECT_TRUE(service.WaitUntilReported(2));
  EXPECT_EQ(platform::SetPowerServiceForTesting(nullptr), &service);
}

}  // namespace
