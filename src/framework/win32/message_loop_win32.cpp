// win32 backend: the message loop (shared by modal runs, the application and the tests),
// the application run, and messages from other threads.
#include <algorithm>
#include <atomic>
#include <chrono>

#include "backend_win32.h"
#include "framework/app.h"
#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"
#include "framework/messages.h"
#include "framework/win32/win32_backend.h"

namespace fw {
namespace win32 {
namespace {

std::atomic<bool> g_uiLoopEnded{false};
std::atomic<bool> g_appLoopRunning{false};

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// Answers what other threads sent (and still wait on) once the loop is over: with the loop
// ended they get 0 without a handler running.
void ReleaseWaitingSenders() {
  MSG msg;
  ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

void ProcessMessage(MSG& msg) {
  if (IsKeyMessage(msg.message)) {
    BOOL consumed = FALSE;
    {
      detail::HandlerScope walk;
      consumed = WindowAccess::WalkPreTranslate(&msg);
    }
    if (consumed) return;
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

bool RunLoopUntil(const std::function<bool()>& done, const std::function<void(bool)>& between) {
  for (;;) {
    MSG msg;
    while (!done() && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // WM_QUIT belongs to the outermost loop: leave and hand it on.
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      ProcessMessage(msg);
      if (between) between(false);
    }
    if (done()) return true;
    if (between) between(true);
    // Returns for new messages and also when the window system handled events of its own
    // that queued none (Wine's X events), so `between` sees what they changed.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

bool UiLoopEnded() { return g_uiLoopEnded.load(); }

bool AppLoopRunning() { return g_appLoopRunning.load(); }

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return done();
      }
      ProcessMessage(msg);
      if (done()) return true;
    }
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // done() may turn true on another thread without a message: look again now and then.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    const auto slice = std::min<long long>(left.count() + 1, 10);
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(slice), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

}  // namespace win32

int RunApplication(CWinApp& app) {
  win32::g_uiLoopEnded = false;
  if (app.InitInstance()) {
    win32::g_appLoopRunning = true;
    win32::RunLoopUntil([] { return false; });
    win32::g_appLoopRunning = false;
  }
  win32::g_uiLoopEnded = true;
  win32::ReleaseWaitingSenders();
  return app.ExitInstance();
}

LRESULT SendMessageTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (target == nullptr || !::IsWindow(target)) return 0;
  const bool otherThread = ::GetWindowThreadProcessId(target, nullptr) != ::GetCurrentThreadId();
  if (otherThread && win32::UiLoopEnded()) return 0;
  return ::SendMessageW(target, message, wParam, lParam);
}

bool PostMessageTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (target == nullptr || !::IsWindow(target) || win32::UiLoopEnded()) return false;
  return ::PostMessageW(target, message, wParam, lParam) != FALSE;
}

}  // namespace fw
