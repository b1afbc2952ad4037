// A build with tests contains no real power-off: the build's own power service records each
// request as a line in the file named by ORV_POWER_OFF_MARKER.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/power_off.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PowerOffRecorder, RequestsAreWrittenToTheMarkerFile) {
  ASSERT_EQ(platform::SetPowerServiceForTesting(nullptr), nullptr);
  const fs::path marker =
      fs::temp_directory_path() / ("orv-power-off-" + std::to_string(getpid()) + ".txt");
  fs::remove(marker);

  unsetenv("ORV_POWER_OFF_MARKER");
  platform::EnableShutdownPrivilege();
  platform::RequestForcedPowerOff();
  EXPECT_FALSE(fs::exists(marker));

  setenv("ORV_POWER_OFF_MARKER", marker.c_str(), 1);
  platform::EnableShutdownPrivilege();
  platform::RequestForcedPowerOff();
  unsetenv("ORV_POWER_OFF_MARKER");
  EXPECT_EQ(ReadFile(marker), "EnableShutdownPrivilege\nRequestPowerOff\n");
  fs::remove(marker);
}

}  // namespace
