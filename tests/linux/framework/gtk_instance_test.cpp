// Raising the first instance from a second one: the window of ANOTHER process with exactly
// the title is found and shows itself; our own windows do not count.
#include <cstdio>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/system.h"
#include "gtk_fixture.h"

namespace gtktest {
namespace {

using namespace std::chrono_literals;

class RunningInstance : public GtkBackendTest {
 protected:
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (out_ != nullptr) std::fclose(out_);
    GtkBackendTest::TearDown();
  }
  // Starts the helper program; true once its window exists.
  bool StartOther(const std::string& title) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    child_ = fork();
    if (child_ == 0) {
      dup2(pipeFds[1], STDOUT_FILENO);
      close(pipeFds[0]);
      execl(ORV_INSTANCE_HELPER, ORV_INSTANCE_HELPER, title.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    out_ = fdopen(pipeFds[0], "r");
    char line[32] = {};
    return out_ != nullptr && std::fgets(line, sizeof line, out_) != nullptr &&
           std::string(line) == "ready\n";
  }
  // The helper's exit code once it has ended (-1 if it has not within the time).
  int WaitForOther() {
    int status = 0;
    bool reaped = false;
    const bool ended = PumpUntil(
        [&] { return reaped || (reaped = waitpid(child_, &status, WNOHANG) == child_); }, 10s);
    if (!ended) return -1;
    child_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }
  pid_t child_ = 0;
  FILE* out_ = nullptr;
};

TEST_F(RunningInstance, TheOtherProcesssWindowWithExactlyTheTitleShowsItself) {
  const std::string title = "播放器设置 " + std::to_string(getpid());
  const std::wstring wideTitle = L"播放器设置 " + std::to_wstring(getpid());
  EXPECT_FALSE(fw::ShowRunningInstanceWindow(wideTitle.c_str()));

  // A window of our own with that title is not another instance.
  TestDialog own;
  ASSERT_TRUE(own.Create(kTestDialogId));
  own.SetWindowText(wideTitle.c_str());
  EXPECT_FALSE(fw::ShowRunningInstanceWindow(wideTitle.c_str()));

  ASSERT_TRUE(StartOther(title));
  EXPECT_FALSE(fw::ShowRunningInstanceWindow((wideTitle + L"x").c_str()));  // exactly the title
  EXPECT_FALSE(fw::ShowRunningInstanceWindow(L"播放器设置"));
  EXPECT_TRUE(fw::ShowRunningInstanceWindow(wideTitle.c_str()));
  EXPECT_EQ(WaitForOther(), 0);  // its hidden window was shown
  EXPECT_FALSE(own.IsWindowVisible());
}

}  // namespace
}  // namespace gtktest
