// The conformance driver of the win32 backend: the real message loop, real time for
// timers, and the WM_SHOWWINDOW messages that hide a window counted as the screen's hides.
#include <map>

#include <gtest/gtest.h>

#include "conformance_driver.h"
#include "framework/win32/win32_backend.h"

namespace fwconf {
namespace {

HHOOK g_hook = nullptr;
std::map<HWND, int> g_hides;

LRESULT CALLBACK CountHides(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == WM_SHOWWINDOW && call->wParam == FALSE) ++g_hides[call->hwnd];
  }
  return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

void SetUpBackend() {
  g_hides.clear();
  g_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountHides, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(g_hook, nullptr);
}

void TearDownBackend() {
  if (g_hook != nullptr) ::UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return fw::win32::PumpUntil(done, timeout);
}

void LetTimePass(std::chrono::milliseconds duration) {
  fw::win32::PumpUntil([] { return false; }, duration);
}

int ScreenHideCount(HWND window) {
  const auto it = g_hides.find(window);
  return it == g_hides.end() ? 0 : it->second;
}

}  // namespace fwconf
