// What the console prints, in one place: results to stdout, problems to stderr.
#pragma once

#include <chrono>
#include <string>

namespace fleet::console {

void Print(const std::string& text);
void PrintError(const std::string& text);  // "orvanta-fleet: " + text + "\n"
long long UnixNow();
std::string ClockTime();  // "HH:MM:SS", local time

// Exit codes.
inline constexpr int kExitDone = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBroker = 3;
inline constexpr int kExitUnknownKiosk = 4;

}  // namespace fleet::console
