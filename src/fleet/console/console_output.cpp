/*
 * Writes finished texts to stdout and stderr, flushing at once so that a pipe sees them
 * immediately, and reads the wall clock for the tables.
 */
#include "console_output.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace fleet::console {

// Takes the text as bytes, not as a format, so a % in it is harmless; the caller supplies the line
// break.
void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void PrintError(const std::string& text) {
  const std::string line = "orvanta-fleet: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

long long UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string ClockTime() {
  const std::time_t now = std::time(nullptr);
  // The console has one thread, so the shared result of localtime is safe here.
  const std::tm* local = std::localtime(&now);
  char text[16] = "??:??:??";
  if (local != nullptr) std::strftime(text, sizeof text, "%H:%M:%S", local);
  return text;
}

}  // namespace fleet::console
