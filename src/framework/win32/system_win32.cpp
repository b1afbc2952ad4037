// win32 backend: process-wide user-interface services on the real system calls. The UI ticker
// is a thread timer (no window) with a timer procedure: every message loop of the UI thread
// dispatches it, modal dialogs and message boxes included.
// clang-format off
#include <windows.h>  // first: <commctrl.h> builds on it
#include <commctrl.h>
// clang-format on

#include <map>

#include "backend_win32.h"
#include "framework/system.h"

namespace fw {

int ShowCursor(BOOL show) { return ::ShowCursor(show); }

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

ATOM GlobalAddAtom(const wchar_t* name) { return ::GlobalAddAtomW(name != nullptr ? name : L""); }

bool ShowRunningInstanceWindow(const wchar_t* title) {
  if (title == nullptr) return false;
  // Our own windows of that title do not count: the lookup is for another copy.
  for (HWND found = ::FindWindowExW(nullptr, nullptr, nullptr, title); found != nullptr;
       found = ::FindWindowExW(nullptr, found, nullptr, title)) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(found, &process);
    if (process != ::GetCurrentProcessId()) {
      ::ShowWindow(found, SW_SHOW);
      return true;
    }
  }
  return false;
}

void InitCommonControls() {
  INITCOMMONCONTROLSEX init{};
  init.dwSize = sizeof(init);  // 8
  init.dwICC = ICC_WIN95_CLASSES;
  ::InitCommonControlsEx(&init);
}

HICON LoadAppIcon() {
  // Resource 128 of the executable (the program's entry library carries it).
  return ::LoadIconW(win32::ModuleInstance(), MAKEINTRESOURCEW(128));
}

namespace {

// Timer id -> what it calls; touched only on the UI thread.
std::map<UINT_PTR, void (*)()>& Tickers() {
  static std::map<UINT_PTR, void (*)()> tickers;
  return tickers;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = Tickers().find(id);
  if (found != Tickers().end()) found->second();
}

}  // namespace

bool StartUiTicker(UINT periodMs, void (*tick)()) {
  if (tick == nullptr) return false;
  const UINT_PTR id = ::SetTimer(nullptr, 0, periodMs, &OnTick);
  if (id == 0) return false;
  Tickers()[id] = tick;
  return true;
}

}  // namespace fw
