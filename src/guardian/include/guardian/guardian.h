// The guardian: the program started normally becomes a small process without a window that
// starts the same executable again as the guarded child and brings it back after a crash or a
// frozen UI thread (RestartPolicy decides). The child proves its UI thread turns by a byte a
// second on a pipe the guardian hands it; it ends the guard by saying its end is deliberate.
//
// The loop is written once against ChildHost; the real host (guardian_host_<platform>.cpp)
// spawns, watches and kills processes, tests give a fake one with a manual clock.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "guardian/restart_policy.h"

namespace guardian {

// What the child says on its pipe, one byte each.
enum class Word : char {
  kTick = 't',           // the UI thread turned
  kDeliberateEnd = 'd',  // ending on purpose: do not restart
  kGuardAgain = 'g',     // the deliberate end did not happen (a refused power-off)
  kHoldsInstance = 'i',  // took the single-instance flag
};

// One event while a child runs.
struct ChildEvent {
  enum class Kind { kNothing, kWord, kEnded, kStopRequested };
  Kind kind = Kind::kNothing;
  Word word = Word::kTick;
  ChildEnd end;
};

// A running child process.
class Child {
 public:
  virtual ~Child() = default;
  // Waits at most `limit` for one event: a word from the child, its end, or the guardian
  // being asked to end. kNothing when the time passed quietly.
  virtual ChildEvent Wait(std::chrono::milliseconds limit) = 0;
  // Kills the child and waits for it to be gone.
  virtual void Kill() = 0;
};

class ChildHost {
 public:
  virtual ~ChildHost() = default;
  // Starts the executable again as the guarded child, with this process's arguments and
  // folder; `reason` (empty for the first start) is the line the child writes to the log.
  // Null when no process could be started.
  virtual std::unique_ptr<Child> Start(const std::wstring& reason) = 0;
  // Releases the single-instance flag a child that did not end normally left set.
  virtual void ReleaseInstanceFlag() = 0;
  // Waits `delay`; false when the guardian was asked to end meanwhile.
  virtual bool Pause(std::chrono::milliseconds delay) = 0;
  virtual Clock::time_point Now() = 0;
};

// Runs the guard until the child ends deliberately (returns its exit code) or the guardian is
// asked to end (the child is killed first). kNotGuarded when not even the first child could be
// started: the caller then runs the program itself. A restart that cannot start is tried again.
int RunGuardian(ChildHost& host);

// The real host of this platform (guardian_host_<platform>.cpp); null when this system
// cannot guard (the program then runs unguarded).
std::unique_ptr<ChildHost> MakeSystemHost();
// The exit code the guardian ends with when it is asked to end.
inline constexpr int kStoppedExitCode = 143;
// RunGuardian could start no child at all.
inline constexpr int kNotGuarded = -1;

}  // namespace guardian
