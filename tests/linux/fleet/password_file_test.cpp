// The broker password file on Linux: a file other users may read is no secret and is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "fleet/mqtt_settings.h"

namespace {

TEST(PasswordFile, RefusedWhenOthersMayReadIt) {
  using std::filesystem::perms;
  // The process id keeps test processes running at the same time off each other's file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orv-password-" + std::to_string(::getpid()));
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // first read. The line feed must not become part of the password.
  std::ofstream(path) << "s3cret\n";
  struct Case {
    perms mode;
    bool accepted;
  };
  for (const Case& c : {Case{perms::owner_read, true},
                        Case{perms::owner_read | perms::owner_write, true},
                        Case{perms::owner_read | perms::group_read, false},
                        Case{perms::owner_read | perms::others_read, false}}) {
    // Replaces the whole mode, so no bits carry over from the previous case.
    std::filesystem::permissions(path, c.mode);
    std::string problem;
    const auto password = fleet::ReadPasswordFile(path.wstring(), &problem);
    EXPECT_EQ(password.has_value(), c.accepted) << static_cast<int>(c.mode);
    if (password) {
      EXPECT_EQ(*password, "s3cret");
    }
    if (!c.accepted) {
      EXPECT_NE(problem.find("may be read by other users"), std::string::npos);
      // The refusal text may end up in a log, so it must not quote the password.
      EXPECT_EQ(problem.find("s3cret"), std::string::npos);
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
