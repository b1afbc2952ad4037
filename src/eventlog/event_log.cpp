#include "eventlog/event_log.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/utf8.h"

namespace eventlog {
namespace {

// A queue bounded so that a flood of events while the disk hangs cannot eat the memory: past
// it, lines are dropped and the drop is written once the queue has room again.
constexpr std::size_t kMaxQueuedLines = 4096;

struct Pending {
  std::time_t when;
  std::string text;  // UTF-8, one line
};

class Writer {
 public:
  ~Writer() { Stop(); }

  void Start(std::filesystem::path path, std::size_t maxBytes) {
    Stop();
    std::lock_guard lock(m_mutex);
    m_path = std::move(path);
    m_maxBytes = maxBytes;
    m_cannotRotate = false;
    m_stopping = false;
    m_running = true;
    m_thread = std::thread([this] { Run(); });
  }

  void Stop() {
    {
      std::lock_guard lock(m_mutex);
      if (!m_running) return;
      m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    std::lock_guard lock(m_mutex);
    m_running = false;
  }

  void Push(std::string text) {
    {
      std::lock_guard lock(m_mutex);
      if (!m_running || m_stopping) return;
      if (m_queue.size() >= kMaxQueuedLines) {
        ++m_dropped;
        return;
      }
      m_queue.push_back({std::time(nullptr), std::move(text)});
      ++m_queued;
    }
    m_wake.notify_all();
  }

  void Flush() {
    std::unique_lock lock(m_mutex);
    const unsigned long long target = m_queued;
    m_done.wait(lock, [&] { return !m_running || m_written >= target; });
  }

  bool Flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    const unsigned long long target = m_queued;
    return m_done.wait_for(lock, limit, [&] { return !m_running || m_written >= target; });
  }

 private:
  void Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
      std::deque<Pending> batch;
      batch.swap(m_queue);
      const long long dropped = std::exchange(m_dropped, 0);
      const bool stopping = m_stopping;
      lock.unlock();
      std::string text;
      for (const Pending& line : batch) text += Format(line);
      if (dropped > 0) {
        text += Format({std::time(nullptr), std::to_string(dropped) + " log lines dropped"});
      }
      const bool appended = Append(text);
      lock.lock();
      // Lines a full log could not take are counted with the dropped ones, and so reported
      // by the first batch that reaches the file again.
      if (!appended) m_dropped += dropped + static_cast<long long>(batch.size());
      m_written += batch.size();
      m_done.notify_all();
      if (stopping && m_queue.empty()) return;
    }
  }

  // The writer thread is the only user of std::localtime in the program; everything else
  // asks for local time through the reentrant calls.
  static std::string Format(const Pending& line) {
    char stamp[32] = "0000-00-00 00:00:00";
    if (const std::tm* local = std::localtime(&line.when)) {
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", local);
    }
    return std::string(stamp) + " " + line.text + "\n";
  }

  // Appends the text, first renaming a full file to its ".1" name. When that rename fails (on
  // Windows another program may hold the old ".1" open) the full file stops growing: nothing
  // is appended and false comes back; only the first failure in a row writes one line, past
  // the cap, that says so.
  bool Append(const std::string& text) {
    if (text.empty()) return true;
    std::error_code error;
    const auto size = std::filesystem::file_size(m_path, error);
    if (!error && size + text.size() > m_maxBytes) {
      std::filesystem::path previous = m_path;
      previous += ".1";
      std::filesystem::rename(m_path, previous, error);
      if (error) {
        if (!std::exchange(m_cannotRotate, true)) {
          AppendToFile(
              Format({std::time(nullptr), "log full and its rename to .1 failed (error " +
                                              std::to_string(error.value()) +
                                              "): new lines are dropped until it succeeds"}));
        }
        return false;
      }
    }
    m_cannotRotate = false;
    AppendToFile(text);
    return true;
  }

  void AppendToFile(const std::string& text) const {
    std::ofstream out(m_path, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::deque<Pending> m_queue;
  std::thread m_thread;
  std::filesystem::path m_path;
  std::size_t m_maxBytes = kMaxLogBytes;
  bool m_running = false;
  bool m_stopping = false;
  bool m_cannotRotate = false;  // the writer thread's own: the full log could not be renamed
  long long m_dropped = 0;
  unsigned long long m_queued = 0;
  unsigned long long m_written = 0;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

}  // namespace

std::filesystem::path DefaultLogPath() {
  return std::filesystem::path(L"Bin") / std::filesystem::path(L"orvanta.log");
}

void Open(const std::filesystem::path& path, std::size_t maxBytes) {
  TheWriter().Start(path, maxBytes);
}

void Close() { TheWriter().Stop(); }

void Write(std::wstring_view text) {
  std::string line = platform::ToUtf8(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  TheWriter().Push(std::move(line));
}

void Flush() { TheWriter().Flush(); }

bool Flush(std::chrono::milliseconds limit) { return TheWriter().Flush(limit); }

bool Throttle::Allow(const std::wstring& key, Clock::time_point now, long long* suppressed) {
  auto [entry, added] = m_entries.try_emplace(key);
  if (!added && now - entry->second.last < m_period) {
    ++entry->second.held;
    return false;
  }
  if (suppressed != nullptr) *suppressed = entry->second.held;
  entry->second.last = now;
  entry->second.held = 0;
  return true;
}

}  // namespace eventlog
