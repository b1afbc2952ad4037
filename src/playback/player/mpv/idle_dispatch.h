// Runs a function on the thread of the default GLib main context (the UI thread), asked for
// from any thread. Requests made before it has run are merged into one run.
#pragma once

#include <functional>
#include <mutex>

namespace playback::detail {

class IdleDispatch {
 public:
  explicit IdleDispatch(std::function<void()> run);
  ~IdleDispatch();
  IdleDispatch(const IdleDispatch&) = delete;
  IdleDispatch& operator=(const IdleDispatch&) = delete;

  // Any thread.
  void Request();
  // UI thread: drops a run asked for but not yet made. No Request may race with it.
  void Cancel();

 private:
  // A GSourceFunc, spelled without GLib's types: GLib stays out of the files including this.
  static int OnIdle(void* self);

  std::function<void()> m_run;
  std::mutex m_mutex;
  unsigned int m_source = 0;  // the queued idle source, 0 when none
};

}  // namespace playback::detail
