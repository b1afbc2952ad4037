// One thread of the player's own for the slow work the UI thread must never wait on
// (starting a media library's core, looking at a file on a share, building a graph). Jobs run
// in the order posted; their results go back to the UI thread through whatever the job
// itself posts there. Destroying the worker runs the jobs already posted, then ends it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace playback::detail {

class BackgroundWorker {
 public:
  BackgroundWorker();
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  void Post(std::function<void()> job);
  // Waits until every job posted so far has run (at exit, where waiting is allowed).
  void Finish();
  // Whether every job posted so far has run.
  bool Idle();

 private:
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_jobs;
  bool m_busy = false;
  bool m_ending = false;
  std::thread m_thread;  // last: starts once the rest is ready
};

// Results of the worker's jobs, waiting for the UI thread: any thread adds, the UI thread
// takes them all.
class ResultInbox {
 public:
  void Add(std::function<void()> result) {
    std::lock_guard lock(m_mutex);
    m_results.push_back(std::move(result));
  }
  std::deque<std::function<void()>> TakeAll() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_results, {});
  }

 private:
  std::mutex m_mutex;
  std::deque<std::function<void()>> m_results;
};

}  // namespace playback::detail
