// The single-instance flag across real processes: this test executable starts copies of
// itself (and of a copy of itself at another path), which take the flag and report.
#include "platform/single_instance.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kReportVariable[] = "ORV_INSTANCE_REPORT";
constexpr char kSleeperVariable[] = "ORV_INSTANCE_SPAWN_SLEEPER";

void WriteReport(const std::string& path, const std::string& text) {
  const std::string part = path + ".part";
  std::ofstream(part) << text;
  std::rename(part.c_str(), path.c_str());
}

// Child mode, before any test runs: take the flag, report "first" or "other" to the file
// named by ORV_INSTANCE_REPORT; a first instance then holds the flag until it is killed
// (or its parent, the test, is gone). With ORV_INSTANCE_SPAWN_SLEEPER it first starts a
// long-lived program of its own and adds that one's process id to the report.
[[maybe_unused]] const bool kRanAsChild = [] {
  const char* report = std::getenv(kReportVariable);
  if (report == nullptr) return false;
  const pid_t parent = getppid();
  const bool other = platform::TestAndSetInstanceFlag();
  std::string text = other ? "other" : "first";
  if (!other && std::getenv(kSleeperVariable) != nullptr) {
    pid_t sleeper = 0;
    char program[] = "/bin/sleep";
    char seconds[] = "60";
    char* argv[] = {program, seconds, nullptr};
    if (posix_spawn(&sleeper, program, nullptr, nullptr, argv, environ) == 0) {
      text += " " + std::to_string(sleeper);
    }
  }
  WriteReport(report, text);
  for (int i = 0; !other && i < 1200 && getppid() == parent; ++i) usleep(50'000);
  std::_Exit(0);
}();

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// One started instance; killed (SIGKILL) and reaped at the latest when this goes away.
class Instance {
 public:
  Instance(const fs::path& exe, const fs::path& report, bool spawnSleeper) : report_(report) {
    fs::remove(report_);
    ScopedEnv reportTo(kReportVariable, report_.string());
    std::optional<ScopedEnv> sleeper;
    if (spawnSleeper) sleeper.emplace(kSleeperVariable, "1");
    std::string program = exe.string();
    char* argv[] = {program.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  ~Instance() { Kill(); }

  // "first", "other" (or "first <sleeper pid>"); empty when nothing came in time.
  std::string Report() const {
    for (const auto deadline = std::chrono::steady_clock::now() + 20s;
         pid_ > 0 && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(5ms)) {
      if (fs::exists(report_)) return ReadFile(report_);
    }
    return {};
  }

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  fs::path report_;
  pid_t pid_ = -1;
};

class SingleInstance : public testing::Test {
 protected:
  SingleInstance() {
    std::string pattern = (fs::temp_directory_path() / "orv-instance-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    fs::create_directories(folder_ / "runtime");
    // The instances' lock files go to a folder of this test alone.
    runtime_.emplace("XDG_RUNTIME_DIR", (folder_ / "runtime").string());
  }
  ~SingleInstance() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path Report(const char* name) const { return folder_ / name; }

  const fs::path self_ = fs::read_symlink("/proc/self/exe");
  fs::path folder_;
  std::optional<ScopedEnv> runtime_;
};

TEST_F(SingleInstance, SecondProcessSeesTheFlagUntilTheHolderIsKilled) {
  Instance holder(self_, Report("a"), false);
  ASSERT_EQ(holder.Report(), "first");
  {
    Instance second(self_, Report("b"), false);
    EXPECT_EQ(second.Report(), "other");
  }
  // The lock file is named after the executable and a hash of its real path.
  const std::string expectedPrefix = self_.filename().string() + "-";
  int lockFiles = 0;
  for (const auto& item : fs::directory_iterator(folder_ / "runtime")) {
    const std::string name = item.path().filename().string();
    EXPECT_EQ(name.rfind(expectedPrefix, 0), 0u) << name;
    EXPECT_EQ(name.size(), expectedPrefix.size() + 16 + 5) << name;  // 16 hex digits + ".lock"
    ++lockFiles;
  }
  EXPECT_EQ(lockFiles, 1);

  holder.Kill();
  Instance afterKill(self_, Report("c"), false);
  EXPECT_EQ(afterKill.Report(), "first") << "SIGKILL releases the flag";
}

// Without a usable runtime folder (unset, or one that others may write into) the lock goes to
// a folder of this user alone, never to a shared name another user could take first.
TEST_F(SingleInstance, WithoutAPrivateRuntimeFolderTheLockStaysInAPrivateOne) {
  const fs::path shared = folder_ / "shared";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all);  // 0777, like /tmp without the sticky bit
  for (const bool unset : {true, false}) {
    SCOPED_TRACE(unset ? "unset" : "world-writable");
    runtime_.reset();
    std::optional<ScopedEnv> runtime;
    if (unset) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      runtime.emplace("XDG_RUNTIME_DIR", shared.string());
    }
    Instance holder(self_, Report("a"), false);
    ASSERT_EQ(holder.Report(), "first");
    Instance second(self_, Report("b"), false);
    EXPECT_EQ(second.Report(), "other");
    EXPECT_TRUE(fs::is_empty(shared));

    const fs::path fallback = "/tmp/orvanta-" + std::to_string(getuid());
    struct stat info {};
    ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
}

TEST_F(SingleInstance, CopyAtAnotherPathHasItsOwnFlag) {
  const fs::path copy = folder_ / "elsewhere" / self_.filename();
  fs::create_directories(copy.parent_path());
  fs::copy_file(self_, copy);

  Instance original(self_, Report("a"), false);
  ASSERT_EQ(original.Report(), "first");
  Instance copied(copy, Report("b"), false);
  EXPECT_EQ(copied.Report(), "first");
  Instance secondCopy(copy, Report("c"), false);
  EXPECT_EQ(secondCopy.Report(), "other");
}

TEST_F(SingleInstance, ProgramsStartedByTheHolderDoNotKeepTheFlag) {
  Instance holder(self_, Report("a"), true);
  const std::string report = holder.Report();
  ASSERT_EQ(report.rfind("first ", 0), 0u) << report;
  const pid_t sleeper = std::stoi(report.substr(6));
  holder.Kill();

  Instance next(self_, Report("b"), false);
  EXPECT_EQ(next.Report(), "first") << "the holder's own child still runs, without the lock";
  EXPECT_EQ(kill(sleeper, 0), 0) << "the sleeper was still alive during the check";
  kill(sleeper, SIGKILL);
}

}  // namespace
