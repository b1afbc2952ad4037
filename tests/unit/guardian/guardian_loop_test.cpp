// The guardian's loop and restart policy on a fake host with a manual clock.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "guardian/guardian.h"
#include "guardian/restart_policy.h"

namespace guardian::fake {
namespace {

using namespace std::chrono_literals;
using Kind = ChildEnd::Kind;

// Appends without shifting times: the steps of `b` still count from the child's start. The parts
// may overlap, since the fake child sorts its script by time.
std::vector<Step> Join(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A child that presents normally for `runs`, then ends as given, with or without saying
// "deliberate end" just before.
std::vector<Step> RunsThenEnds(milliseconds runs, Kind kind, unsigned long code,
                               bool deliberate = false) {
  // For `runs` = 5 s this ticks at 0.5, 1.5, 2.5, 3.5 and 4.5 s, says the word at 5 s if asked to,
  // and ends at 5.01 s.
  std::vector<Step> steps = TicksBetween(500ms, runs);
  if (deliberate) steps.push_back(WordAt(runs, Word::kDeliberateEnd));
  steps.push_back(EndAt(runs + 10ms, kind, code));
  return steps;
}

// Either the deliberate word or exit code 0 is enough to stop restarting. The guardian passes on
// the child's exit code; the signal end in the last case has none to pass on and gives 1.
TEST(GuardianLoop, EndsOfTheirOwnAreNeverUndone) {
  struct Case {
    const char* what;
    std::vector<Step> script;
    int exitCode;
  } cases[] = {
      {"operator exit: deliberate, code 0", RunsThenEnds(5s, Kind::kExited, 0, true), 0},
      {"second start: code 0 without a word", RunsThenEnds(1s, Kind::kExited, 0), 0},
      {"display gone at start: deliberate, code 1", RunsThenEnds(1s, Kind::kExited, 1, true), 1},
      {"a crash after the deliberate end", RunsThenEnds(3s, Kind::kSignal, 11, true), 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    host.scripts.push_back(c.script);
    EXPECT_EQ(RunGuardian(host), c.exitCode);
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_FALSE(host.starts[0].killed);
    EXPECT_EQ(host.starts[0].reason, L"");
  }
}

TEST(GuardianLoop, AnUnplannedEndIsRestartedAtOnceWithItsReason) {
  struct Case {
    ChildEnd end;
    const wchar_t* reason;
  } cases[] = {
      {{Kind::kSignal, 11}, L"restarted after a crash (signal 11)"},
      {{Kind::kSignal, 6}, L"restarted after a crash (signal 6)"},
      {{Kind::kCrashed, 0xC0000005}, L"restarted after a crash (exception 0xC0000005)"},
      {{Kind::kExited, 3}, L"restarted after an unexpected end (exit code 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.reason));
    FakeHost host;
    host.scripts.push_back(RunsThenEnds(20s, c.end.kind, c.end.code));
    // A deliberate end in the last script is what lets RunGuardian return; the other tests that
    // restart a child close the same way.
    host.scripts.push_back(RunsThenEnds(4s, Kind::kExited, 0, true));
    EXPECT_EQ(RunGuardian(host), 0);
    ASSERT_EQ(host.starts.size(), 2u);
    EXPECT_EQ(host.starts[1].reason, c.reason);
    // The fake clock stands still between a child's end and the next start, so the times can be
    // compared exactly: any pause would move the start past 20.01 s.
    EXPECT_EQ(host.starts[1].startedAt, 20s + 10ms) << "restarted without a pause";
    EXPECT_TRUE(host.pauses.empty());
  }
}

TEST(GuardianLoop, AUiThreadSilentForFifteenSecondsIsKilledAndRestarted) {
  FakeHost host;
  // Ticks for 10 s, then nothing (the last tick at 9.5 s).
  host.scripts.push_back(TicksBetween(500ms, 10s));
  host.scripts.push_back(RunsThenEnds(3s, Kind::kExited, 0, true));
  EXPECT_EQ(RunGuardian(host), 0);
  ASSERT_EQ(host.starts.size(), 2u);
  ASSERT_TRUE(host.starts[0].killed);
  // Noticed within one look of the limit, not before it.
  EXPECT_GE(host.starts[0].killedAt, 9500ms + kHangLimit);
  EXPECT_LE(host.starts[0].killedAt, 9500ms + kHangLimit + 300ms);
  EXPECT_EQ(host.starts[1].reason, L"restarted after the UI thread stopped for 15 s");
  EXPECT_EQ(host.starts[1].startedAt, host.starts[0].killedAt);
}

TEST(GuardianLoop, AChildThatNeverTicksCountsFromItsStart) {
  FakeHost host;
  // With an empty script each Wait just moves the clock on by its limit, so time reaches the hang
  // limit without any event.
  host.scripts.push_back({});
  host.scripts.push_back(RunsThenEnds(2s, Kind::kExited, 0, true));
  EXPECT_EQ(RunGuardian(host), 0);
  ASSERT_TRUE(host.starts[0].killed);
  EXPECT_GE(host.starts[0].killedAt, milliseconds(kHangLimit));
  EXPECT_LE(host.starts[0].killedAt, milliseconds(kHangLimit) + 300ms);
}

// The last tick is at 4.5 s, so without the word the child would be killed at about 19.5 s, long
// before its end at 120 s. Its signal end is not restarted either and gives exit code 1.
TEST(GuardianLoop, AfterTheDeliberateWordSilenceIsNoHang) {
  // The scheduled power-off: the child says so, then nothing ticks while the system goes down.
  FakeHost host;
  std::vector<Step> script = TicksBetween(500ms, 5s);
  script.push_back(WordAt(5s, Word::kDeliberateEnd));
  script.push_back(EndAt(120s, Kind::kSignal, 9));
  host.scripts.push_back(script);
  EXPECT_EQ(RunGuardian(host), 1);
  ASSERT_EQ(host.starts.size(), 1u);
  EXPECT_FALSE(host.starts[0].killed);
}

TEST(GuardianLoop, ARefusedPowerOffIsGuardedAgain) {
  FakeHost host;
  std::vector<Step> script = TicksBetween(500ms, 5s);
  script.push_back(WordAt(5s, Word::kDeliberateEnd));
  script.push_back(WordAt(6s, Word::kGuardAgain));
  // Ticks at 7, 8 and 9 s, so the earliest kill is at 9 s + 15 s = 24 s. A kill at all shows that
  // the second word took back the first.
  script = Join(script, TicksBetween(7s, 10s));  // then the UI thread stops at 9 s
  host.scripts.push_back(script);
  host.scripts.push_back(RunsThenEnds(2s, Kind::kExited, 0, true));
  EXPECT_EQ(RunGuardian(host), 0);
  ASSERT_TRUE(host.starts[0].killed);
  EXPECT_GE(host.starts[0].killedAt, 9s + kHangLimit);
  EXPECT_EQ(host.starts[1].reason, L"restarted after the UI thread stopped for 15 s");
}

TEST(GuardianLoop, FiveUnplannedEndsWithinAMinuteWaitAMinute) {
  FakeHost host;
  // Crashes 5 s after each start: the fifth end comes ~20 s after the first.
  for (int i = 0; i < 5; ++i) host.scripts.push_back(RunsThenEnds(5s, Kind::kSignal, 11));
  host.scripts.push_back(RunsThenEnds(2s, Kind::kExited, 0, true));
  EXPECT_EQ(RunGuardian(host), 0);
  ASSERT_EQ(host.starts.size(), 6u);
  ASSERT_EQ(host.pauses.size(), 1u);
  EXPECT_EQ(host.pauses[0], milliseconds(kCrashPause));
  // Restarts made without a wait carry the plain reason, with nothing about the number of ends.
  for (int i = 1; i < 5; ++i)
    EXPECT_EQ(host.starts[i].reason, L"restarted after a crash (signal 11)");
  EXPECT_EQ(host.starts[5].reason,
            L"restarted after a crash (signal 11); 5 ends within 60 s, so it waited 60 s first");
  EXPECT_GE(host.starts[5].startedAt - host.starts[4].startedAt, 5s + milliseconds(kCrashPause));
}

// Each child ends 16.01 s after its start, so any five ends in a row span 4 x 16.01 = 64.04 s,
// just over the minute.
TEST(GuardianLoop, UnplannedEndsSpreadOverMoreThanAMinuteNeverWait) {
  FakeHost host;
  // One crash every 16 s: never five within a minute.
  for (int i = 0; i < 8; ++i) host.scripts.push_back(RunsThenEnds(16s, Kind::kSignal, 11));
  host.scripts.push_back(RunsThenEnds(2s, Kind::kExited, 0, true));
  EXPECT_EQ(RunGuardian(host), 0);
  EXPECT_EQ(host.starts.size(), 9u);
  EXPECT_TRUE(host.pauses.empty());
}

// The hangs end at about 15 and 30 s and the crashes follow about 2 s apart, so the fifth end
// comes some 21 s after the first. The three crashes alone would be too few for a pause.
TEST(GuardianLoop, HangsCountTowardsTheWaitLikeCrashes) {
  FakeHost host;
  for (int i = 0; i < 2; ++i) host.scripts.push_back({});  // killed at 15 s each
  for (int i = 0; i < 3; ++i) host.scripts.push_back(RunsThenEnds(2s, Kind::kSignal, 11));
  host.scripts.push_back(RunsThenEnds(2s, Kind::kExited, 0, true));
  EXPECT_EQ(RunGuardian(host), 0);
  ASSERT_EQ(host.pauses.size(), 1u);
  EXPECT_NE(host.starts[5].reason.find(L"5 ends within 60 s"), std::wstring::npos);
}

TEST(GuardianLoop, TheInstanceFlagIsReleasedOnlyAfterAChildThatHeldIt) {
  FakeHost host;
  std::vector<Step> holder = {WordAt(1s, Word::kHoldsInstance)};
  // The word at 1 s falls among the ticks; the fake child puts them in order of time.
  holder = Join(holder, RunsThenEnds(3s, Kind::kCrashed, 0xC0000005));
  host.scripts.push_back(holder);
  // The next child crashes before it took the flag (another instance may hold it by then).
  host.scripts.push_back(RunsThenEnds(3s, Kind::kCrashed, 0xC0000005));
  host.scripts.push_back(RunsThenEnds(2s, Kind::kExited, 0, true));
  EXPECT_EQ(RunGuardian(host), 0);
  ASSERT_EQ(host.starts.size(), 3u);
  EXPECT_EQ(host.starts[1].flagReleasesBefore, 1);
  // Still 1: the second child never said that it held the flag, so its end released nothing. A
  // release there could take the flag from another instance.
  EXPECT_EQ(host.starts[2].flagReleasesBefore, 1);
}

// A failed first start is not tried again: RunGuardian returns kNotGuarded. Once a child has run,
// a failed start is followed by a pause and another try.
TEST(GuardianLoop, AProgramThatCannotBeStartedRunsUnguardedAndARestartIsTriedAgain) {
  FakeHost first;
  EXPECT_EQ(RunGuardian(first), kNotGuarded);
  EXPECT_TRUE(first.starts.empty());

  FakeHost host;
  host.scripts.push_back(RunsThenEnds(3s, Kind::kSignal, 11));
  host.scripts.push_back(RunsThenEnds(2s, Kind::kExited, 0, true));
  // The host applies this only after its first successful start, so the first child runs and the
  // next two tries fail.
  host.failingRestarts = 2;
  EXPECT_EQ(RunGuardian(host), 0);
  EXPECT_EQ(host.failedStarts, 2);
  ASSERT_EQ(host.starts.size(), 2u);
  // One 5 s pause for each failed try; the third try succeeds and still gives the crash as its
  // reason.
  EXPECT_EQ(host.pauses, (std::vector<milliseconds>{5s, 5s}));
  EXPECT_EQ(host.starts[1].reason, L"restarted after a crash (signal 11)");
}

TEST(GuardianLoop, AGuardianAskedToEndKillsItsChildAndStartsNoOther) {
  FakeHost host;
  std::vector<Step> script = TicksBetween(500ms, 30s);
  // The ticks go on until 29.5 s, so the kill comes from the request to stop and not from a hang.
  script.push_back(StopAt(30s));
  host.scripts.push_back(script);
  // Being queued, this script would show up as a second record if the guardian did start another
  // child.
  host.scripts.push_back(RunsThenEnds(2s, Kind::kExited, 0, true));  // must not run
  EXPECT_EQ(RunGuardian(host), kStoppedExitCode);
  ASSERT_EQ(host.starts.size(), 1u);
  EXPECT_TRUE(host.starts[0].killed);
}

// Four crashes restart without a pause; the fifth asks for one, and there the host reports the
// request to end. The sixth script is still queued then, so the stop comes from the flag and not
// from a lack of scripts.
TEST(GuardianLoop, AGuardianAskedToEndDuringTheWaitStartsNoOther) {
  FakeHost host;
  host.stopDuringPause = true;
  for (int i = 0; i < 6; ++i) host.scripts.push_back(RunsThenEnds(1s, Kind::kSignal, 11));
  EXPECT_EQ(RunGuardian(host), kStoppedExitCode);
  EXPECT_EQ(host.starts.size(), 5u);
}

}  // namespace
}  // namespace guardian::fake
