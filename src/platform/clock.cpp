/*
 * Answers with the test clock's hour while one is set, otherwise with the system's local hour.
 */
#include "platform/clock.h"

#include <utility>

#include "clock_system.h"

namespace platform {
namespace {

Clock* g_testClock = nullptr;

}  // namespace

int CurrentLocalHour() { return g_testClock ? g_testClock->LocalHour() : SystemLocalHour(); }

Clock* SetClockForTesting(Clock* clock) { return std::exchange(g_testClock, clock); }

}  // namespace platform
