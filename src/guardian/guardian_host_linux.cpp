// Linux: the guardian's processes. The child is this executable again (/proc/self/exe, with
// this process's arguments and folder), forked with one end of a socket pair; it dies with
// the guardian (PR_SET_PDEATHSIG), so nothing outlives a killed guardian. SIGTERM and SIGINT
// ask the guardian to end: it kills the child and ends without a restart.
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_link.h"
#include "guardian/guardian.h"
#include "platform/utf8.h"

extern char** environ;

namespace guardian {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) { g_stopRequested = 1; }

// This process's arguments, as it was started.
std::vector<std::string> OwnArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = all.find('\0', start);
    args.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

// Owns a descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

ChildEnd EndFromStatus(int status) {
  if (WIFSIGNALED(status))
    return {ChildEnd::Kind::kSignal, static_cast<unsigned long>(WTERMSIG(status))};
  return {ChildEnd::Kind::kExited, static_cast<unsigned long>(WEXITSTATUS(status))};
}

class LinuxChild final : public Child {
 public:
  LinuxChild(pid_t pid, Fd link) : pid_(pid), link_(std::move(link)) {}
  ~LinuxChild() override {
    if (pid_ > 0) Kill();
  }

  ChildEvent Wait(std::chrono::milliseconds limit) override {
    if (g_stopRequested) return {ChildEvent::Kind::kStopRequested};
    if (next_ < pending_.size()) return WordEvent(pending_[next_++]);
    if (pid_ <= 0) return {};  // reaped or killed: nothing more comes
    if (link_.get() >= 0) {
      pollfd watch{link_.get(), POLLIN, 0};
      const int ready = poll(&watch, 1, static_cast<int>(limit.count()));
      if (ready < 0 && errno == EINTR && g_stopRequested) return {ChildEvent::Kind::kStopRequested};
      if (ready > 0) {
        std::array<char, 64> buffer{};
        const ssize_t got = read(link_.get(), buffer.data(), buffer.size());
        if (got > 0) {
          pending_.assign(buffer.data(), buffer.data() + got);
          next_ = 1;
          return WordEvent(pending_[0]);
        }
        if (got == 0 || (errno != EINTR && errno != EAGAIN))
          link_.Reset();  // the child's end closed
      }
    } else {
      std::this_thread::sleep_for(limit);
    }
    int status = 0;
    // The end of the link is the usual sign; the process is reaped once it has gone (never
    // waited for: a stop request must still get through).
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      ChildEvent event{ChildEvent::Kind::kEnded};
      event.end = EndFromStatus(status);
      return event;
    }
    return {};
  }

  void Kill() override {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    link_.Reset();
    pending_.clear();
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  static ChildEvent WordEvent(char byte) {
    ChildEvent event{ChildEvent::Kind::kWord};
    event.word = static_cast<Word>(byte);
    return event;
  }

  pid_t pid_;
  Fd link_;
  std::vector<char> pending_;
  std::size_t next_ = 0;
};

class LinuxHost final : public ChildHost {
 public:
  LinuxHost() : args_(OwnArguments()) {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
  }

  std::unique_ptr<Child> Start(const std::wstring& reason) override {
    if (g_stopRequested || args_.empty()) return nullptr;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return nullptr;
    Fd ours(pair[0]);
    Fd theirs(pair[1]);

    // Everything the child needs is made before the fork: after it only system calls run.
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (text.rfind(std::string(detail::kPipeVariable) + "=", 0) == 0 ||
          text.rfind(std::string(detail::kReasonVariable) + "=", 0) == 0)
        continue;
      env.push_back(text);
    }
    env.push_back(std::string(detail::kPipeVariable) + "=" + std::to_string(theirs.get()));
    if (!reason.empty())
      env.push_back(std::string(detail::kReasonVariable) + "=" + platform::ToUtf8(reason));
    std::vector<char*> argv;
    for (std::string& arg : args_) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t guardian = getpid();
    const pid_t pid = fork();
    if (pid < 0) return nullptr;
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != guardian) _exit(127);  // the guardian went before the line above
      signal(SIGTERM, SIG_DFL);
      signal(SIGINT, SIG_DFL);
      fcntl(theirs.get(), F_SETFD, 0);  // this end only is handed on
      execve("/proc/self/exe", argv.data(), envp.data());
      _exit(127);
    }
    return std::make_unique<LinuxChild>(pid, std::move(ours));
  }

  // The kernel releases the lock of a process that has ended, however it ended.
  void ReleaseInstanceFlag() override {}

  bool Pause(std::chrono::milliseconds delay) override {
    const auto until = Now() + delay;
    while (!g_stopRequested && Now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return !g_stopRequested;
  }

  Clock::time_point Now() override { return Clock::now(); }

 private:
  std::vector<std::string> args_;
};

}  // namespace

std::unique_ptr<ChildHost> MakeSystemHost() { return std::make_unique<LinuxHost>(); }

}  // namespace guardian
