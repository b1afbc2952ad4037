// Linux implementation of the listener thread: a pthread held at a start gate until resumed
// (the order "running flag set, then the thread runs" is kept), a bounded join, detach.
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <new>

#include <pthread.h>

#include "listener_thread.h"

struct UdpListenerThread {
  pthread_t id{};
  std::mutex gateMutex;
  std::condition_variable gate;
  bool resumed = false;
  bool joined = false;
  remote::detail::ThreadProc proc = nullptr;
  void* param = nullptr;
};

namespace remote::detail {
namespace {

void* Trampoline(void* raw) {
  auto* thread = static_cast<UdpListenerThread*>(raw);
  ThreadProc proc = nullptr;
  void* param = nullptr;
  {
    std::unique_lock lock(thread->gateMutex);
    thread->gate.wait(lock, [thread] { return thread->resumed; });
    proc = thread->proc;
    param = thread->param;
  }
  // From here on the record belongs to whoever releases the handle; do not touch it.
  proc(param);
  return nullptr;
}

timespec MonotonicDeadline(unsigned timeoutMs) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  long long nanos = now.tv_nsec + static_cast<long long>(timeoutMs % 1000) * 1'000'000;
  now.tv_sec += static_cast<time_t>(timeoutMs / 1000 + nanos / 1'000'000'000);
  now.tv_nsec = static_cast<long>(nanos % 1'000'000'000);
  return now;
}

}  // namespace

UdpThreadHandle CreateSuspendedListenerThread(ThreadProc proc, void* param) {
  auto* thread = new (std::nothrow) UdpListenerThread;
  if (thread == nullptr) return nullptr;
  thread->proc = proc;
  thread->param = param;
  if (::pthread_create(&thread->id, nullptr, &Trampoline, thread) != 0) {
    delete thread;
    return nullptr;
  }
  return thread;
}

void ResumeListenerThread(UdpThreadHandle thread) {
  // Notify while holding the lock: once it is released the thread may run, end and free
  // the record, so nothing here touches it afterwards.
  std::lock_guard lock(thread->gateMutex);
  thread->resumed = true;
  thread->gate.notify_one();
}

bool WaitForListenerThread(UdpThreadHandle thread, unsigned timeoutMs) {
  if (thread->joined) return true;
  const timespec deadline = MonotonicDeadline(timeoutMs);
  thread->joined = ::pthread_clockjoin_np(thread->id, nullptr, CLOCK_MONOTONIC, &deadline) == 0;
  return thread->joined;
}

bool TerminateListenerThread(UdpThreadHandle, unsigned) { return false; }

void ReleaseListenerThread(UdpThreadHandle thread) {
  if (!thread->joined) ::pthread_detach(thread->id);
  delete thread;
}

void ReleaseOwnListenerThread(UdpThreadHandle thread) {
  ::pthread_detach(::pthread_self());
  delete thread;
}

}  // namespace remote::detail
