// The real guardian host of this platform: it starts this test executable again as the
// guarded child, which then does what ORV_GUARDIAN_TEST_ACT says (see main below).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "guardian/guarded_child.h"
#include "guardian/guardian.h"
#include "platform/utf8.h"
#include "support/test_environment.h"

namespace guardian::fake {
namespace {

using namespace std::chrono_literals;

constexpr char kActVariable[] = "ORV_GUARDIAN_TEST_ACT";
constexpr char kOutVariable[] = "ORV_GUARDIAN_TEST_OUT";

struct Seen {
  std::vector<Word> words;
  bool ended = false;
  ChildEnd end;
};

// Everything the child says until it ends (at most `limit`).
Seen WatchUntilEnd(Child& child, std::chrono::seconds limit) {
  Seen seen;
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    // Short waits let the time limit be checked between them, so the watch can overrun it by about
    // 200 ms.
    const ChildEvent event = child.Wait(200ms);
    if (event.kind == ChildEvent::Kind::kWord) seen.words.push_back(event.word);
    if (event.kind == ChildEvent::Kind::kEnded) {
      seen.ended = true;
      seen.end = event.end;
      break;
    }
  }
  return seen;
}

std::string OutPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

TEST(GuardianHost, WordsBeforeADeliberateEndArriveBeforeTheEnd) {
  const std::unique_ptr<ChildHost> host = MakeSystemHost();
  ASSERT_NE(host, nullptr);
  // Set before Start, because the child takes its environment from this process when it starts.
  // The value stays set afterwards, so each test here sets its own.
  SetEnvironment(kActVariable, "deliberate7");
  const std::unique_ptr<Child> child = host->Start(L"");
  ASSERT_NE(child, nullptr);
  const Seen seen = WatchUntilEnd(*child, 60s);
  ASSERT_TRUE(seen.ended);
  EXPECT_EQ(seen.end.kind, ChildEnd::Kind::kExited);
  EXPECT_EQ(seen.end.code, 7u);
  // The instance word, the announced end, and the one said at exit.
  const std::vector<Word> expected = {Word::kHoldsInstance, Word::kDeliberateEnd,
                                      Word::kDeliberateEnd};
  // Compares the whole list, so a lost, extra or reordered word fails the test.
  EXPECT_EQ(seen.words, expected);
}

TEST(GuardianHost, ACrashIsReportedAsOneAndTheReasonReachesTheChild) {
  const std::unique_ptr<ChildHost> host = MakeSystemHost();
  ASSERT_NE(host, nullptr);
  const std::string out = OutPath("orv-guardian-host-test-reason.txt");
  // A file left by an earlier run must not pass for what this child writes.
  std::remove(out.c_str());
  SetEnvironment(kActVariable, "crash");
  SetEnvironment(kOutVariable, out.c_str());
  // The last two characters take two and three bytes in UTF-8, so a loss in any conversion on the
  // way to the child shows up.
  const std::wstring reason = L"restarted after a crash (signal 11) \u00fc\u4e2d";
  const std::unique_ptr<Child> child = host->Start(reason);
  ASSERT_NE(child, nullptr);
  const Seen seen = WatchUntilEnd(*child, 60s);
  ASSERT_TRUE(seen.ended);
  // The kind is left open between a signal and an exception, since it depends on the platform;
  // only a normal exit is ruled out.
  EXPECT_NE(seen.end.kind, ChildEnd::Kind::kExited) << seen.end.code;
  EXPECT_EQ(DescribeEnd(seen.end).rfind(L"a crash (", 0), 0u);
  EXPECT_TRUE(seen.words.empty()) << "a crash said something at exit";
  std::ifstream file(out, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(platform::FromUtf8(text), reason);
  std::remove(out.c_str());
}

TEST(GuardianHost, AKilledChildIsGoneAtOnce) {
  const std::unique_ptr<ChildHost> host = MakeSystemHost();
  ASSERT_NE(host, nullptr);
  SetEnvironment(kActVariable, "silent");
  const std::unique_ptr<Child> child = host->Start(L"");
  ASSERT_NE(child, nullptr);
  // It held the flag: it runs.
  const ChildEvent first = child->Wait(30s);
  // Waiting for the first word makes sure the child is really running before it is killed.
  ASSERT_EQ(first.kind, ChildEvent::Kind::kWord);
  EXPECT_EQ(first.word, Word::kHoldsInstance);
  const auto before = std::chrono::steady_clock::now();
  child->Kill();
  // The child sleeps for 120 s, so returning within 10 s shows that Kill did not wait for it to
  // finish by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
  // Nothing more comes from it, and it is not reported as a crash to restart.
  EXPECT_EQ(child->Wait(300ms).kind, ChildEvent::Kind::kNothing);
}

// What the guarded child does, by ORV_GUARDIAN_TEST_ACT.
int ActAsChild(const std::wstring& reason) {
  const char* act = std::getenv(kActVariable);
  const std::string what = act != nullptr ? act : "";
  if (what == "deliberate7") {
    AnnounceInstanceHeld();
    AnnounceDeliberateEnd();
    return 7;
  }
  if (what == "crash") {
    if (const char* out = std::getenv(kOutVariable)) {
      // The stream closes at the end of this block, which writes the text out before the crash;
      // text still in the buffer would be lost.
      std::ofstream file(out, std::ios::binary);
      file << platform::ToUtf8(reason);
    }
    // Both the pointer and its target are volatile, so the compiler has to read the pointer and
    // make the write rather than drop them.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
    return 0;
  }
  if (what == "silent") {
    AnnounceInstanceHeld();
    std::this_thread::sleep_for(120s);
    return 0;
  }
  // An unset or unknown act ends with a code that no test expects.
  return 99;
}

}  // namespace
}  // namespace guardian::fake

int main(int argc, char** argv) {
  // Comes before GoogleTest, because the child is this same executable: without the branch it
  // would run the tests itself and start further children. The test is whether a reason is
  // present, so an empty one, as on a first start, still leads to ActAsChild.
  if (const std::optional<std::wstring> reason = guardian::EnterGuardedChild())
    return guardian::fake::ActAsChild(*reason);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
