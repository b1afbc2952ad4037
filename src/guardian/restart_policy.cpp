/*
 * Judges each child's end from the times and end reports its caller passes in. ChildStarted and
 * Tick move the last sign of life that Hung measures from, while ChildEnded weighs the deliberate
 * mark and a sliding list of failure times. ChildStarted has to run for every new child, because
 * it clears the mark the previous one may have left.
 */
#include "guardian/restart_policy.h"

#include <cstdio>

namespace guardian {
namespace {

std::wstring Hex(unsigned long value) {
  wchar_t text[16];
  std::swprintf(text, sizeof(text) / sizeof(text[0]), L"0x%08lX", value);
  return text;
}

}  // namespace

std::wstring DescribeEnd(const ChildEnd& end) {
  switch (end.kind) {
    case ChildEnd::Kind::kSignal:
      return L"a crash (signal " + std::to_wstring(end.code) + L")";
    case ChildEnd::Kind::kCrashed:
      return L"a crash (exception " + Hex(end.code) + L")";
    case ChildEnd::Kind::kKilled:
      return L"the UI thread stopped for " +
             std::to_wstring(std::chrono::seconds(kHangLimit).count()) + L" s";
    case ChildEnd::Kind::kExited:
      break;
  }
  return L"an unexpected end (exit code " + std::to_wstring(end.code) + L")";
}

void RestartPolicy::ChildStarted(Clock::time_point now) {
  lastSign_ = now;
  deliberate_ = false;
}

void RestartPolicy::Tick(Clock::time_point now) { lastSign_ = now; }

void RestartPolicy::DeliberateEnd(bool ending) { deliberate_ = ending; }

bool RestartPolicy::Hung(Clock::time_point now) const {
  return !deliberate_ && now - lastSign_ >= kHangLimit;
}

Decision RestartPolicy::ChildEnded(const ChildEnd& end, Clock::time_point now) {
  // The operator's exit, a second start that showed the first, a power-off: never undone.
  // A plain exit with code 0 counts as one even without the word (it cannot be a crash).
  const bool planned = deliberate_ || (end.kind == ChildEnd::Kind::kExited && end.code == 0);
  if (planned) {
    Decision d;
    // Signal and exception numbers are not exit codes, so an announced end that still crashed
    // yields 1.
    d.exitCode = end.kind == ChildEnd::Kind::kExited ? static_cast<int>(end.code) : 1;
    return d;
  }
  // Failures at 0, 10, 20, 30 and 59 s make five and bring the pause; with the last at 60 s, the
  // first drops out and four remain.
  while (!recentFailures_.empty() && now - recentFailures_.front() >= kCrashWindow)
    recentFailures_.pop_front();
  recentFailures_.push_back(now);

  Decision d;
  d.restart = true;
  d.reason = L"restarted after " + DescribeEnd(end);
  if (static_cast<int>(recentFailures_.size()) >= kCrashesBeforePause) {
    d.delay = kCrashPause;
    d.reason += L"; " + std::to_wstring(recentFailures_.size()) + L" ends within " +
                std::to_wstring(kCrashWindow.count()) + L" s, so it waited " +
                std::to_wstring(kCrashPause.count()) + L" s first";
    // The pause starts a fresh count.
    recentFailures_.clear();
  }
  return d;
}

}  // namespace guardian
