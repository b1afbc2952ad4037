// win32 backend: what we keep per native window of ours beyond what the system keeps — its
// hot keys (released with the window) and the modal run of a modal dialog.
#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "backend_win32.h"
#include "framework/app.h"
#include "framework/detail/window_access.h"

namespace fw::win32 {
namespace {

struct NativeState {
  std::vector<int> hotKeys;
  ModalRun* modalRun = nullptr;
};

std::mutex& StateMutex() {
  static std::mutex m;
  return m;
}

std::unordered_map<HWND, NativeState>& States() {
  static std::unordered_map<HWND, NativeState> states;
  return states;
}

}  // namespace

void RememberHotKey(HWND hwnd, int id) {
  std::lock_guard lock(StateMutex());
  std::vector<int>& keys = States()[hwnd].hotKeys;
  if (std::find(keys.begin(), keys.end(), id) == keys.end()) keys.push_back(id);
}

void ForgetHotKey(HWND hwnd, int id) {
  std::lock_guard lock(StateMutex());
  const auto it = States().find(hwnd);
  if (it != States().end()) std::erase(it->second.hotKeys, id);
}

void SetModalRun(HWND hwnd, ModalRun* run) {
  std::lock_guard lock(StateMutex());
  States()[hwnd].modalRun = run;
}

ModalRun* GetModalRun(HWND hwnd) {
  std::lock_guard lock(StateMutex());
  const auto it = States().find(hwnd);
  return it == States().end() ? nullptr : it->second.modalRun;
}

void ReleaseNativeWindow(CWnd* object, HWND hwnd) {
  std::vector<int> hotKeys;
  {
    std::lock_guard lock(StateMutex());
    const auto it = States().find(hwnd);
    if (it != States().end()) {
      hotKeys = std::move(it->second.hotKeys);
      States().erase(it);
    }
  }
  for (const int id : hotKeys) ::UnregisterHotKey(hwnd, id);
  ForgetVisibility(hwnd);
  if (object != nullptr && object->m_hWnd == hwnd) {
    const bool mainWindow = object == AfxGetMainWnd();
    WindowAccess::Detach(object);
    // The application's own loop ends with its main window.
    if (mainWindow && AppLoopRunning()) ::PostQuitMessage(0);
  }
}

}  // namespace fw::win32
