#include "platform/power_off.h"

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

}  // namespace
