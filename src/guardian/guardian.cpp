#include "guardian/guardian.h"

#include <chrono>
#include <memory>
#include <string>

namespace guardian {
namespace {

// How often the loop looks at the clock while the child is quiet.
constexpr std::chrono::milliseconds kPoll{250};
// A restart that could not start a process (the system short of something for a moment) is
// tried again after this: the kiosk must not stay dark for want of one attempt.
constexpr std::chrono::seconds kStartRetry{5};

}  // namespace

int RunGuardian(ChildHost& host) {
  RestartPolicy policy;
  std::wstring reason;
  bool started = false;
  for (;;) {
    std::unique_ptr<Child> child = host.Start(reason);
    if (child == nullptr) {
      // Never started: the program runs in this process, unguarded, rather than not at all.
      if (!started) return kNotGuarded;
      if (!host.Pause(kStartRetry)) return kStoppedExitCode;
      continue;
    }
    started = true;
    policy.ChildStarted(host.Now());
    bool holdsInstance = false;
    ChildEnd end;
    for (;;) {
      const ChildEvent event = child->Wait(kPoll);
      if (event.kind == ChildEvent::Kind::kStopRequested) {
        child->Kill();
        return kStoppedExitCode;
      }
      if (event.kind == ChildEvent::Kind::kEnded) {
        end = event.end;
        break;
      }
      if (event.kind == ChildEvent::Kind::kWord) {
        switch (event.word) {
          case Word::kTick:
            policy.Tick(host.Now());
            break;
          case Word::kDeliberateEnd:
            policy.DeliberateEnd(true);
            break;
          case Word::kGuardAgain:
            policy.DeliberateEnd(false);
            policy.Tick(host.Now());
            break;
          case Word::kHoldsInstance:
            holdsInstance = true;
            break;
        }
      }
      if (policy.Hung(host.Now())) {
        child->Kill();
        end = {ChildEnd::Kind::kKilled, 0};
        break;
      }
    }
    const Decision decision = policy.ChildEnded(end, host.Now());
    if (!decision.restart) return decision.exitCode;
    // The next child must not find the flag of the one that is gone; a child that never
    // held it (a second start) leaves the flag of the instance that does alone.
    if (holdsInstance) host.ReleaseInstanceFlag();
    if (decision.delay.count() > 0 && !host.Pause(decision.delay)) return kStoppedExitCode;
    reason = decision.reason;
  }
}

}  // namespace guardian
