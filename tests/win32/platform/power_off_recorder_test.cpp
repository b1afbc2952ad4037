// A build with tests contains no real power-off: the build's own power service records each
// request as a line in the file named by ORV_POWER_OFF_MARKER.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/power_off.h"

namespace {

std::string ReadText(const std::wstring& path) {
  std::ifstream in{std::filesystem::path(path)};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PowerOffRecorder, RequestsAreWrittenToTheMarkerFile) {
  ASSERT_EQ(platform::SetPowerServiceForTesting(nullptr), nullptr);
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  const std::wstring marker =
      std::wstring(base) + L"orv-power-off-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  DeleteFileW(marker.c_str());

  SetEnvironmentVariableW(L"ORV_POWER_OFF_MARKER", nullptr);
  platform::EnableShutdownPrivilege();
  platform::RequestForcedPowerOff();
  EXPECT_EQ(GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES);

  SetEnvironmentVariableW(L"ORV_POWER_OFF_MARKER", marker.c_str());
  platform::EnableShutdownPrivilege();
  platform::RequestForcedPowerOff();
  SetEnvironmentVariableW(L"ORV_POWER_OFF_MARKER", nullptr);
  EXPECT_EQ(ReadText(marker), "EnableShutdownPrivilege\nRequestPowerOff\n");
  DeleteFileW(marker.c_str());
}

}  // namespace
