// Null backend: the manual clock and its timers, hot keys, cursor, screen, atoms, the
// open-file dialog and the application run.
#include <algorithm>
#include <map>

#include "framework/app.h"
#include "framework/detail/window_access.h"
#include "framework/file_dialog.h"
#include "framework/system.h"
#include "framework/wnd.h"
#include "state_null.h"

namespace fw {

using null::FromHwnd;
using null::GetState;

namespace {
constexpr UINT kShortestTimerPeriod = 10;  // like USER_TIMER_MINIMUM
}

// Setting a timer again under the same window and id replaces it and restarts its period. With the
// clock at 100, an elapse of 3 is raised to 10 and first falls due at 110.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
  if (FromHwnd(m_hWnd) == nullptr) return 0;
  null::State& s = GetState();
  std::lock_guard lock(s.mutex);
  const UINT period = std::max(elapseMs, kShortestTimerPeriod);
  std::erase_if(s.timers, [&](const null::Timer& t) { return t.window == m_hWnd && t.id == id; });
  s.timers.push_back({m_hWnd, id, period, s.now + period, s.timerSequence++});
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  null::State& s = GetState();
  std::lock_guard lock(s.mutex);
  const auto removed = std::erase_if(
      s.timers, [&](const null::Timer& t) { return t.window == m_hWnd && t.id == id; });
  return removed > 0 ? TRUE : FALSE;
}

// Combinations are the map's keys, so each has one holder on the whole desktop. Registering one
// again fails even for the window that already holds it.
BOOL CWnd::RegisterHotKey(int id, UINT modifiers, UINT virtualKey) {
  if (FromHwnd(m_hWnd) == nullptr) return FALSE;
  null::State& s = GetState();
  std::lock_guard lock(s.mutex);
  const auto key = std::make_pair(modifiers, virtualKey);
  if (s.heldElsewhere.count(key) || s.hotKeys.count(key)) return FALSE;
  s.hotKeys[key] = {m_hWnd, id};
  return TRUE;
}

BOOL CWnd::UnregisterHotKey(int id) {
  null::State& s = GetState();
  std::lock_guard lock(s.mutex);
  // The map is keyed by combination, so the id has to be searched for; every combination this
  // window registered under it is removed.
  const auto removed = std::erase_if(s.hotKeys, [&](const auto& entry) {
    return entry.second.first == m_hWnd && entry.second.second == id;
  });
  return removed > 0 ? TRUE : FALSE;
}

// Calls add up: two hides from 0 give -2, and two shows are needed before the cursor is visible
// again.
int ShowCursor(BOOL show) {
  null::State& s = GetState();
  s.cursorCounter += show ? 1 : -1;
  return s.cursorCounter;
}

int GetSystemMetrics(int index) {
  const null::State& s = GetState();
  if (index == SM_CXSCREEN) return s.screenWidth;
  if (index == SM_CYSCREEN) return s.screenHeight;
  return 0;
}

// The same name gets the same atom each time; the first new name gets 0xC000, the next 0xC001. The
// table is static and outside State, so Reset does not clear it, but the state's mutex guards it.
ATOM GlobalAddAtom(const wchar_t* name) {
  static std::map<std::wstring, ATOM> atoms;
  static ATOM next = 0xC000;
  null::State& s = GetState();
  std::lock_guard lock(s.mutex);
  const std::wstring key = name != nullptr ? name : L"";
  const auto it = atoms.find(key);
  if (it != atoms.end()) return it->second;
  return atoms[key] = next++;
}

bool ShowRunningInstanceWindow(const wchar_t* title) {
  null::State& s = GetState();
  if (!s.otherInstanceTitle || title == nullptr || *s.otherInstanceTitle != title) return false;
  ++s.otherInstanceShows;
  return true;
}

HICON LoadAppIcon() { return nullptr; }

// Timers here run only when a test moves the manual clock, for a window; nothing free-running.
bool StartUiTicker(UINT, void (*)()) { return false; }

void InitCommonControls() {}

INT_PTR CFileDialog::DoModal() {
  null::FileDialogHandler handler = GetState().fileDialogHandler;
  if (!handler) return IDCANCEL;
  std::optional<std::wstring> chosen = handler(*this);
  if (!chosen) return IDCANCEL;
  // The path is stored in the dialog before IDOK is returned, so the caller can read it as soon as
  // it sees that result.
  FileDialogAccess::SetPathName(this, *chosen);
  return IDOK;
}

// There is no message loop between the two calls, so whatever the application is to do must happen
// inside InitInstance, for instance in a modal dialog. The result of InitInstance does not affect
// the run.
int RunApplication(CWinApp& app) {
  null::BindUiThread();
  app.InitInstance();
  return app.ExitInstance();
}

namespace null {

unsigned long long Now() { return GetState().now; }

// From clock 0, a 30 ms timer and a step of 100 fire at 30, 60 and 90; the clock then stands at
// 100 and the timer is next due at 120.
void AdvanceTime(unsigned long long ms) {
  State& s = GetState();
  const unsigned long long end = s.now + ms;
  for (;;) {
    Timer next{};
    {
      std::lock_guard lock(s.mutex);
      // The earliest timer is searched for afresh each round, because the handler just run may
      // have set or killed timers. The sequence number settles ties.
      const auto it =
          std::min_element(s.timers.begin(), s.timers.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
          });
      // A timer due exactly at the end of the step still fires.
      if (it == s.timers.end() || it->due > end) break;
      next = *it;
      // The clock stops at the due time, so that the handler reads that moment from Now() and
      // timers it sets count from there.
      s.now = it->due;
      // Rescheduled before the handler runs, so that a KillTimer or SetTimer inside it acts on the
      // coming round and is not undone afterwards. The new sequence number puts it behind other
      // timers due at the same moment.
      it->due += it->period;
      it->sequence = s.timerSequence++;
    }
    // Uses the copy taken under the lock, since the handler may change the timer list and
    // invalidate the iterator.
    DispatchTo(next.window, WM_TIMER, next.id, 0);
  }
  s.now = end;
}

bool IsTimerRunning(HWND window, UINT_PTR id) { return TimerPeriod(window, id).has_value(); }

std::optional<UINT> TimerPeriod(HWND window, UINT_PTR id) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  for (const Timer& t : s.timers) {
    if (t.window == window && t.id == id) return t.period;
  }
  return std::nullopt;
}

std::optional<unsigned long long> TimerDueIn(HWND window, UINT_PTR id) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  for (const Timer& t : s.timers) {
    if (t.window == window && t.id == id) return t.due - s.now;
  }
  return std::nullopt;
}

bool PressHotKey(UINT modifiers, UINT virtualKey) {
  State& s = GetState();
  std::pair<HWND, int> target;
  {
    std::lock_guard lock(s.mutex);
    const auto it = s.hotKeys.find({modifiers, virtualKey});
    if (it == s.hotKeys.end()) return false;
    // The holder is copied out so the lock is free while the handler runs, and the handler may
    // unregister this very key.
    target = it->second;
  }
  // Packed the way ON_WM_HOTKEY unpacks it, modifiers in the low word and key in the high word:
  // modifiers 2 with key 0x74 give 0x00740002.
  DispatchTo(target.first, WM_HOTKEY, static_cast<WPARAM>(target.second),
             MAKELPARAM(static_cast<WORD>(modifiers), static_cast<WORD>(virtualKey)));
  return true;
}

// Affects later registrations only; a window that already registered the combination keeps it.
void SetHotKeyHeldElsewhere(UINT modifiers, UINT virtualKey, bool held) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  if (held)
    s.heldElsewhere.insert({modifiers, virtualKey});
  else
    s.heldElsewhere.erase({modifiers, virtualKey});
}

bool IsHotKeyRegistered(UINT modifiers, UINT virtualKey) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return s.hotKeys.count({modifiers, virtualKey}) > 0;
}

void SetFileDialogHandler(FileDialogHandler handler) {
  GetState().fileDialogHandler = std::move(handler);
}

int CursorCounter() { return GetState().cursorCounter; }

void SetScreenSize(int width, int height) {
  GetState().screenWidth = width;
  GetState().screenHeight = height;
}

HWND ForegroundWindow() { return GetState().foreground; }

bool IsShownOnScreen(HWND window) {
  const NullWindow* w = FromHwnd(window);
  // Reads the applied screen state, not the visible flag, so a change made inside a running
  // handler does not show here until the outermost handler returns.
  return w != nullptr && w->shownOnScreen;
}

int ScreenHideCount(HWND window) {
  const NullWindow* w = FromHwnd(window);
  return w != nullptr ? w->screenHides : 0;
}

void SetOtherInstanceWindow(std::optional<std::wstring> title) {
  GetState().otherInstanceTitle = std::move(title);
  // The count starts again with each title set, so it covers only the current simulated window.
  GetState().otherInstanceShows = 0;
}

int OtherInstanceShowCount() { return GetState().otherInstanceShows; }

}  // namespace null
}  // namespace fw
