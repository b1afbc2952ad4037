// When the guardian restarts the program it guards: a child that ends by itself or says it is
// ending on purpose is let go; a crashed one is started again at once, a frozen one is killed
// and started again, and a child that keeps crashing is given a pause. Pure: the caller brings
// the time, so tests drive it with a manual clock.
#pragma once

#include <chrono>
#include <deque>
#include <string>

namespace guardian {

using Clock = std::chrono::steady_clock;

// How long the child's UI thread may stay silent before it counts as frozen.
inline constexpr std::chrono::seconds kHangLimit{15};
// This many unplanned ends within kCrashWindow make the guardian wait kCrashPause.
inline constexpr int kCrashesBeforePause = 5;
inline constexpr std::chrono::seconds kCrashWindow{60};
inline constexpr std::chrono::seconds kCrashPause{60};

// How a child process ended, as the platform reports it.
struct ChildEnd {
  enum class Kind {
    kExited,   // returned from main / ExitProcess with `code`
    kSignal,   // a fatal signal (Linux), `code` is its number
    kCrashed,  // an unhandled exception (Windows), `code` is the exception code
    kKilled,   // killed by the guardian because its UI thread stopped
  };
  Kind kind = Kind::kExited;
  unsigned long code = 0;
};

// What the guardian does after a child ended.
struct Decision {
  bool restart = false;
  // restart: how long to wait before the next start; else: the guardian's own exit code.
  std::chrono::milliseconds delay{0};
  int exitCode = 0;
  // restart: the line the next child writes to the event log.
  std::wstring reason;
};

class RestartPolicy {
 public:
  // A child was started (the hang limit counts from here until its first tick).
  void ChildStarted(Clock::time_point now);
  // The child's UI thread turned.
  void Tick(Clock::time_point now);
  // The child said it is ending on purpose (operator exit, power-off); `false` takes it back
  // (the power-off was refused and the show goes on).
  void DeliberateEnd(bool ending);
  bool EndingDeliberately() const { return deliberate_; }

  // Whether the child's UI thread has been silent for the hang limit (never while it is
  // ending on purpose).
  bool Hung(Clock::time_point now) const;

  // The child ended: let the guardian end too, or start another.
  Decision ChildEnded(const ChildEnd& end, Clock::time_point now);

 private:
  Clock::time_point lastSign_{};
  bool deliberate_ = false;
  std::deque<Clock::time_point> recentFailures_;
};

// The event-log wording of an unplanned end ("a crash (signal 11)", ...).
std::wstring DescribeEnd(const ChildEnd& end);

}  // namespace guardian
