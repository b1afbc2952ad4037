// Null backend: the UI thread's message queue. Messages sent from other threads wait in
// the queue until the test pumps it on the UI thread; posted ones are queued the same way.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "framework/messages.h"
#include "state_null.h"

namespace fw::null {
namespace {

// Held by shared_ptr because a waiting sender still reads result after the pump has taken the item
// off the queue.
struct Pending {
  HWND target;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool waited = false;  // a send: the sender waits for done
  bool done = false;
  LRESULT result = 0;
};

// The mutex guards items and ended, and also done and result of each Pending. The one condition
// variable signals both new items and finished sends, so waiters must test their own condition on
// waking.
struct Queue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::shared_ptr<Pending>> items;
  bool ended = false;
};

Queue& GetQueue() {
  static Queue queue;
  return queue;
}

// While no UI thread is bound, every thread counts as the UI thread and its sends are dispatched
// directly.
bool OnUiThread() {
  const State& s = GetState();
  return !s.uiThread || *s.uiThread == std::this_thread::get_id();
}

}  // namespace

// The first caller wins and later calls change nothing, whereas BindUiThread replaces the thread
// each time.
void EnsureUiThread() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  if (!s.uiThread) s.uiThread = std::this_thread::get_id();
}

void BindUiThread() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.uiThread = std::this_thread::get_id();
}

void PumpMessages() {
  Queue& q = GetQueue();
  for (;;) {
    std::shared_ptr<Pending> item;
    {
      std::lock_guard lock(q.mutex);
      if (q.items.empty()) return;
      item = q.items.front();
      q.items.pop_front();
    }
    // Dispatched with the queue unlocked, because a handler may post or another thread may send,
    // and both take this mutex. Messages posted by the handler run in this same call, since the
    // loop ends only on an empty queue.
    const LRESULT result = DispatchTo(item->target, item->message, item->wParam, item->lParam);
    {
      std::lock_guard lock(q.mutex);
      item->result = result;
      item->done = true;
    }
    q.changed.notify_all();
  }
}

// Pumps and tests done() before looking at the deadline, so even a zero timeout gives queued
// messages one run.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  Queue& q = GetQueue();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    PumpMessages();
    if (done()) return true;
    std::unique_lock lock(q.mutex);
    if (std::chrono::steady_clock::now() >= deadline) break;
    // The wait is cut into slices of at most 5 ms because done() may come true through something
    // that never signals the queue.
    q.changed.wait_until(
        lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)),
        [&] { return !q.items.empty(); });
  }
  PumpMessages();
  return done();
}

void EndMessageLoop() {
  Queue& q = GetQueue();
  {
    std::lock_guard lock(q.mutex);
    q.ended = true;
    // Senders must be marked done before the queue lets go of their items, or they would wait
    // forever. Their result is still the initial 0; posted messages are dropped undelivered.
    for (auto& item : q.items) item->done = true;
    q.items.clear();
  }
  q.changed.notify_all();
}

// Live windows and registered hot keys are left as they are. The queue's lock is released before
// the state's is taken, so the two are not held together here.
void Reset() {
  {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    q.items.clear();
    q.ended = false;
  }
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.now = 0;
  s.timers.clear();
  s.heldElsewhere.clear();
  s.cursorCounter = 0;
  s.screenWidth = 1280;
  s.screenHeight = 720;
  s.foreground = nullptr;
  s.otherInstanceTitle.reset();
  s.otherInstanceShows = 0;
  s.modalHandler = nullptr;
  s.fileDialogHandler = nullptr;
  s.uiThread = std::this_thread::get_id();
}

}  // namespace fw::null

namespace fw {

LRESULT SendMessageTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (null::FromHwnd(target) == nullptr) return 0;
  // On the UI thread the handler is called directly, ahead of anything queued; waiting here would
  // block the only thread that pumps.
  if (null::OnUiThread()) return null::DispatchTo(target, message, wParam, lParam);
  null::Queue& q = null::GetQueue();
  auto item = std::make_shared<null::Pending>(null::Pending{target, message, wParam, lParam, true});
  std::unique_lock lock(q.mutex);
  // Tested under the same lock as the push, so nothing can slip into the queue after
  // EndMessageLoop has emptied it.
  if (q.ended) return 0;
  q.items.push_back(item);
  q.changed.notify_all();
  q.changed.wait(lock, [&] { return item->done; });
  return item->result;
}

// Queues even when called on the UI thread. True means queued, not handled: the target may be gone
// by the time the queue is pumped.
bool PostMessageTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (null::FromHwnd(target) == nullptr) return false;
  null::Queue& q = null::GetQueue();
  std::lock_guard lock(q.mutex);
  if (q.ended) return false;
  q.items.push_back(
      std::make_shared<null::Pending>(null::Pending{target, message, wParam, lParam}));
  q.changed.notify_all();
  return true;
}

}  // namespace fw
