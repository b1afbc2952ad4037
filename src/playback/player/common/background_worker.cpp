/*
 * Runs posted jobs one after another on a single thread. The queue and both flags are guarded by
 * m_mutex, and one condition variable serves the thread waiting for work as well as callers
 * waiting in Finish.
 */
#include "background_worker.h"

#include <utility>

namespace playback::detail {

BackgroundWorker::BackgroundWorker() : m_thread([this] { Run(); }) {}

BackgroundWorker::~BackgroundWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_ending = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

void BackgroundWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  // Wakes all waiters: a single wake-up could go to a caller in Finish and leave the job lying.
  m_changed.notify_all();
}

// Must not be called from within a job: m_busy stays true until that job returns, so the wait
// would never end.
void BackgroundWorker::Finish() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

bool BackgroundWorker::Idle() {
  std::lock_guard lock(m_mutex);
  return m_jobs.empty() && !m_busy;
}

void BackgroundWorker::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_ending || !m_jobs.empty(); });
    if (m_jobs.empty()) return;  // ending, and nothing left to run
    std::function<void()> job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // Set under the same lock that empties the queue, so Finish and Idle cannot take a job just
    // removed for one that has run.
    m_busy = true;
    lock.unlock();
    job();
    // Destroys what the job captured while the lock is free and before Finish can return.
    job = nullptr;
    lock.lock();
    m_busy = false;
    m_changed.notify_all();
  }
}

}  // namespace playback::detail
