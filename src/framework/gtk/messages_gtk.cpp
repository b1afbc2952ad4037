// GTK backend: SendMessageTo and PostMessageTo. Work from other threads reaches the UI
// thread through g_idle_add and a condition the sender waits on; ending the message loop
// releases every waiting sender (g_main_context_invoke is not used: after the loop has
// quit it runs the function on the calling thread).
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <glib.h>

#include "framework/gtk/gtk_backend.h"
#include "framework/messages.h"
#include "ui_thread_gtk.h"
#include "window_record_gtk.h"

namespace fw::gtk {
namespace {

// Shared by the sender and the GLib source through shared_ptr, so it outlives whichever lets go
// first. done and result are touched only under LoopState's mutex.
struct PendingCall {
  std::function<LRESULT()> call;
  bool done = false;
  LRESULT result = 0;
};

// The mutex guards the other fields. A call stays in waiting from being queued until it has run or
// the loop ends.
struct LoopState {
  std::mutex mutex;
  std::condition_variable changed;
  std::list<std::shared_ptr<PendingCall>> waiting;
  bool ended = false;
  std::optional<std::thread::id> uiThread;
};

LoopState& GetLoopState() {
  static LoopState state;
  return state;
}

gboolean RunPendingCall(gpointer data) {
  const std::shared_ptr<PendingCall> call = *static_cast<std::shared_ptr<PendingCall>*>(data);
  LoopState& s = GetLoopState();
  {
    std::lock_guard lock(s.mutex);
    if (call->done) return G_SOURCE_REMOVE;  // released when the loop ended
  }
  // Runs without the lock: a handler that sends or posts a message takes the same non-recursive
  // mutex in OnUiThread or MessageLoopEnded, and would deadlock.
  const LRESULT result = call->call();
  {
    std::lock_guard lock(s.mutex);
    call->result = result;
    call->done = true;
    s.waiting.remove(call);
  }
  // Senders share one condition, so all are woken and each checks its own done flag.
  s.changed.notify_all();
  return G_SOURCE_REMOVE;
}

void DeletePendingCall(gpointer data) { delete static_cast<std::shared_ptr<PendingCall>*>(data); }

struct PostedMessage {
  HWND target;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The handle is looked up at delivery, so a message to a window destroyed since posting is
// dropped.
gboolean RunPostedMessage(gpointer data) {
  const auto* m = static_cast<const PostedMessage*>(data);
  if (WindowRecord* r = FromHwnd(m->target)) DispatchTo(r, m->message, m->wParam, m->lParam);
  return G_SOURCE_REMOVE;
}

void DeletePostedMessage(gpointer data) { delete static_cast<PostedMessage*>(data); }

}  // namespace

void BindUiThread() {
  LoopState& s = GetLoopState();
  std::lock_guard lock(s.mutex);
  s.uiThread = std::this_thread::get_id();
}

void EnsureUiThread() {
  LoopState& s = GetLoopState();
  std::lock_guard lock(s.mutex);
  // Unlike BindUiThread, this leaves an existing binding alone.
  if (!s.uiThread) s.uiThread = std::this_thread::get_id();
}

bool OnUiThread() {
  LoopState& s = GetLoopState();
  std::lock_guard lock(s.mutex);
  return !s.uiThread || *s.uiThread == std::this_thread::get_id();
}

LRESULT CallOnUiThread(std::function<LRESULT()> call) {
  LoopState& s = GetLoopState();
  auto pending = std::make_shared<PendingCall>();
  pending->call = std::move(call);
  {
    std::lock_guard lock(s.mutex);
    // Checking ended and queueing under one lock leaves no gap: either this sees the end, or
    // EndMessageLoop finds the call in the list and releases it.
    if (s.ended) return 0;
    s.waiting.push_back(pending);
  }
  // The source owns its own heap copy of the pointer, freed by DeletePendingCall. Default priority
  // keeps the call from waiting behind redraws, as an ordinary idle source would.
  g_idle_add_full(G_PRIORITY_DEFAULT, &RunPendingCall, new std::shared_ptr<PendingCall>(pending),
                  &DeletePendingCall);
  std::unique_lock lock(s.mutex);
  // The predicate covers a call finished before the wait begins, and wake-ups meant for other
  // senders.
  s.changed.wait(lock, [&] { return pending->done; });
  return pending->result;
}

std::size_t WaitingSenders() {
  LoopState& s = GetLoopState();
  std::lock_guard lock(s.mutex);
  return s.waiting.size();
}

void EndMessageLoop() {
  LoopState& s = GetLoopState();
  {
    std::lock_guard lock(s.mutex);
    s.ended = true;
    for (const auto& pending : s.waiting) {
      pending->done = true;
      pending->result = 0;
    }
    s.waiting.clear();
  }
  s.changed.notify_all();
}

bool MessageLoopEnded() {
  LoopState& s = GetLoopState();
  std::lock_guard lock(s.mutex);
  return s.ended;
}

}  // namespace fw::gtk

namespace fw {

LRESULT SendMessageTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (gtk::FromHwnd(target) == nullptr) return 0;
  // Dispatches directly: waiting here for an idle source would block the very loop that has to run
  // it.
  if (gtk::OnUiThread()) return gtk::DispatchTo(gtk::FromHwnd(target), message, wParam, lParam);
  return gtk::CallOnUiThread([=] {
    // The window may have gone while the call waited for the UI thread.
    return gtk::DispatchTo(gtk::FromHwnd(target), message, wParam, lParam);
  });
}

bool PostMessageTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (gtk::FromHwnd(target) == nullptr || gtk::MessageLoopEnded()) return false;
  g_idle_add_full(G_PRIORITY_DEFAULT, &gtk::RunPostedMessage,
                  new gtk::PostedMessage{target, message, wParam, lParam},
                  &gtk::DeletePostedMessage);
  // True means queued, not delivered; the window may still go first.
  return true;
}

}  // namespace fw
