// The start-at-logon entry starts what started the program: the package's launcher when it
// names itself in ORVANTA_LAUNCHER (an absolute path to an executable file), else the
// executable itself.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/process_paths.h"

namespace {

namespace fs = std::filesystem;

TEST(LaunchPath, IsTheLauncherThatNamedItselfOrElseTheExecutable) {
  const fs::path dir = fs::temp_directory_path() / "orv_launch_path";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path launcher = dir / "orvanta";
  const fs::path notExecutable = dir / "notes.txt";
  const fs::path gone = dir / "gone";
  std::ofstream(launcher) << "#!/bin/sh\n";
  std::ofstream(notExecutable) << "text\n";
  fs::permissions(launcher, fs::perms::owner_all);
  const std::wstring exe = platform::ExecutablePath();
  ASSERT_FALSE(exe.empty());

  struct Case {
    const char* value;  // nullptr: not set
    std::wstring expected;
  };
  const Case cases[] = {
      {nullptr, exe},
      {launcher.c_str(), launcher.wstring()},
      {"", exe},
      {"orvanta", exe},              // not absolute
      {notExecutable.c_str(), exe},  // not executable
      {dir.c_str(), exe},            // a folder
      {gone.c_str(), exe},           // not there (a removed package)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
    if (c.value == nullptr) {
      ::unsetenv("ORVANTA_LAUNCHER");
    } else {
      ::setenv("ORVANTA_LAUNCHER", c.value, 1);
    }
    EXPECT_EQ(platform::LaunchPath(), c.expected);
  }
  ::unsetenv("ORVANTA_LAUNCHER");
  fs::remove_all(dir);
}

}  // namespace
