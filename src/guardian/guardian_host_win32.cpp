// Windows: the guardian's processes. The child is this executable again, with this process's
// command line and folder, and the write end of an anonymous pipe (its handle in the
// environment). Children run in a job object that kills them when the guardian's handle to it
// closes, so nothing outlives a killed guardian; the job also ends a child at an unhandled
// exception. A child that held the single-instance flag and did not end normally leaves it set
// (the guardian maps the image, so the shared section lives on): the guardian clears it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "base/kernel_handle.h"
#include "child_link.h"
#include "guardian/guardian.h"
#include "platform/single_instance.h"

namespace guardian {
namespace {

using Handle = base::KernelHandle;

std::wstring Wide(const char* text) {
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

ChildEnd EndFromCode(DWORD code) {
  // NTSTATUS error codes (0xC...) are exceptions: what a crash ends with.
  if ((code & 0xC0000000u) == 0xC0000000u) return {ChildEnd::Kind::kCrashed, code};
  return {ChildEnd::Kind::kExited, code};
}

class WindowsChild final : public Child {
 public:
  WindowsChild(Handle process, Handle link)
      : process_(std::move(process)), link_(std::move(link)) {}
  ~WindowsChild() override { Kill(); }

  ChildEvent Wait(std::chrono::milliseconds limit) override {
    const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(limit.count());
    for (;;) {
      if (next_ < pending_.size()) return WordEvent(pending_[next_++]);
      if (ReadPending()) continue;
      if (process_.get() == nullptr) return {};
      const ULONGLONG now = ::GetTickCount64();
      const DWORD step =
          now >= until ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(until - now, 50));
      if (::WaitForSingleObject(process_.get(), step) == WAIT_OBJECT_0) {
        // Words written just before the end (a deliberate end) count first.
        if (ReadPending()) continue;
        DWORD code = 0;
        ::GetExitCodeProcess(process_.get(), &code);
        process_.Reset();
        ChildEvent event{ChildEvent::Kind::kEnded};
        event.end = EndFromCode(code);
        return event;
      }
      if (step == 0) return {};
    }
  }

  void Kill() override {
    if (process_.get() == nullptr) return;
    ::TerminateProcess(process_.get(), 1);
    ::WaitForSingleObject(process_.get(), 10000);
    process_.Reset();
    link_.Reset();
    pending_.clear();
  }

 private:
  static ChildEvent WordEvent(char byte) {
    ChildEvent event{ChildEvent::Kind::kWord};
    event.word = static_cast<Word>(byte);
    return event;
  }

  // Moves whatever the pipe holds into pending_; true when something came.
  bool ReadPending() {
    if (link_.get() == nullptr) return false;
    DWORD available = 0;
    if (!::PeekNamedPipe(link_.get(), nullptr, 0, nullptr, &available, nullptr)) {
      link_.Reset();  // the child's end is closed
      return false;
    }
    if (available == 0) return false;
    char buffer[64];
    DWORD got = 0;
    if (!::ReadFile(link_.get(), buffer, std::min<DWORD>(available, sizeof(buffer)), &got,
                    nullptr) ||
        got == 0)
      return false;
    pending_.assign(buffer, buffer + got);
    next_ = 0;
    return true;
  }

  Handle process_;
  Handle link_;
  std::vector<char> pending_;
  std::size_t next_ = 0;
};

class WindowsHost final : public ChildHost {
 public:
  explicit WindowsHost(Handle job) : job_(std::move(job)) {}

  std::unique_ptr<Child> Start(const std::wstring& reason) override {
    wchar_t exe[MAX_PATH * 4];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4) return nullptr;

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return nullptr;
    Handle ours(readEnd);
    Handle theirs(writeEnd);
    ::SetHandleInformation(ours.get(), HANDLE_FLAG_INHERIT, 0);

    ::SetEnvironmentVariableW(Wide(detail::kPipeVariable).c_str(),
                              std::to_wstring(reinterpret_cast<UINT_PTR>(theirs.get())).c_str());
    ::SetEnvironmentVariableW(Wide(detail::kReasonVariable).c_str(),
                              reason.empty() ? nullptr : reason.c_str());

    std::wstring commandLine = ::GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    const BOOL started = ::CreateProcessW(exe, commandLine.data(), nullptr, nullptr, TRUE,
                                          CREATE_SUSPENDED, nullptr, nullptr, &startup, &info);
    ::SetEnvironmentVariableW(Wide(detail::kPipeVariable).c_str(), nullptr);
    ::SetEnvironmentVariableW(Wide(detail::kReasonVariable).c_str(), nullptr);
    if (!started) return nullptr;
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    ::AssignProcessToJobObject(job_.get(), process.get());
    ::ResumeThread(thread.get());
    return std::make_unique<WindowsChild>(std::move(process), std::move(ours));
  }

  void ReleaseInstanceFlag() override { platform::ReleaseInstanceFlag(); }

  bool Pause(std::chrono::milliseconds delay) override {
    ::Sleep(static_cast<DWORD>(delay.count()));
    return true;
  }

  Clock::time_point Now() override { return Clock::now(); }

 private:
  Handle job_;
};

}  // namespace

std::unique_ptr<ChildHost> MakeSystemHost() {
  Handle job(::CreateJobObjectW(nullptr, nullptr));
  if (job.get() == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  if (!::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof(limits)))
    return nullptr;
  return std::make_unique<WindowsHost>(std::move(job));
}

}  // namespace guardian
