// Test support: a playback window whose UI thread hangs in the first remote command until
// released, so that the listener's synchronous send is stuck for as long as a test wants.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "framework/wnd.h"
#include "remote/remote_command.h"

namespace remote::testing {

class BlockingWindow : public fw::CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_REMOTE_COMMAND) return fw::CWnd::WindowProc(message, wParam, lParam);
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    return 0;
  }
  bool WaitUntilEntered(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return entered_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  bool Released() {
    std::lock_guard lock(mutex_);
    return released_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool released_ = false;
};

}  // namespace remote::testing
