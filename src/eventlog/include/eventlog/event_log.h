// The event log: one UTF-8 line per event, with the local time, in Bin/orvanta.log beside the
// settings file, for whoever finds a black screen in the morning. Writing never waits for the
// disk: lines are queued and a writer thread appends them. The file is capped at 1 MiB; when
// it is full it becomes orvanta.log.1 (replacing the one before) and a new file starts. When
// that rename fails the full file takes no more lines (one line says so) until it succeeds.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace eventlog {

inline constexpr std::size_t kMaxLogBytes = 1024 * 1024;

// The log file relative to the current directory (the executable's folder once start-up set
// it): "Bin" + separator + "orvanta.log".
std::filesystem::path DefaultLogPath();

// Starts writing to `path` (its folder must exist). Events written before Open or after Close
// are dropped. Opening again moves the log to the new path.
void Open(const std::filesystem::path& path, std::size_t maxBytes = kMaxLogBytes);
// Writes every queued line and stops the writer.
void Close();
// Any thread. Queues one line; never blocks on the disk. Line breaks in the text become spaces.
void Write(std::wstring_view text);
// Waits until every line queued so far is on disk (tests).
void Flush();
// The same, waiting at most `limit`: false when the lines were not all on disk by then (a
// hanging disk), and they are written when it answers. For the step before a power-off.
bool Flush(std::chrono::milliseconds limit);

// Lets an event through at most once per period for each key (a clip that keeps failing, a
// flood of refused datagrams): Allow returns false inside the period and counts the event.
class Throttle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Throttle(Clock::duration period) : m_period(period) {}

  // True when the key's last allowed event is at least one period old (or there is none).
  // `suppressed` receives how many events of the key were held back since then.
  bool Allow(const std::wstring& key, Clock::time_point now, long long* suppressed = nullptr);

 private:
  struct Entry {
    Clock::time_point last;
    long long held = 0;
  };
  Clock::duration m_period;
  std::map<std::wstring, Entry> m_entries;
};

}  // namespace eventlog
