// Test builds only: "testcrash" writes through a null pointer (a real fault, signal 11 / access
// violation), "testhang" makes the UI thread sleep for ten minutes on its next turn.
#include "test_hooks.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "framework/system.h"

// Tells a test build apart from outside (scripts/check-no-test-hooks.sh).
extern "C" [[gnu::used]] const char orv_test_hooks_marker[] = "ORVANTA-BUILD-CONTAINS-TEST-HOOKS";

namespace remote {
namespace {

void SleepForMinutes() { std::this_thread::sleep_for(std::chrono::minutes(10)); }

}  // namespace

bool RunTestHook(const char* bytes, std::size_t size) {
  std::string_view text(bytes, size);
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  if (text == "testcrash") {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
    return true;
  }
  if (text == "testhang") {
    // Runs on the UI thread from its own loop, like any timer.
    fw::StartUiTicker(10, &SleepForMinutes);
    return true;
  }
  return false;
}

}  // namespace remote
