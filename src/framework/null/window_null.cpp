// Null backend: CWnd on plain objects, with the visibility that reaches the "screen"
// applied only when the outermost message handler returns.
#include <algorithm>

#include "framework/detail/backend.h"
#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"
#include "framework/native_window.h"
#include "framework/wnd.h"
#include "state_null.h"

namespace fw::null {

// Implements windows as in-memory records whose address doubles as their HWND. CWnd methods turn
// the stored handle back into a record through FromHwnd, which consults the set of live windows,
// so a call on a destroyed window falls back to a neutral result. Logical visibility lives in each
// record's flag, while a separate on-screen state is recomputed from it for the whole live set.
// The shared State holds records, timers, hot keys and the foreground handle, with a mutex
// guarding the live set.
State& GetState() {
  static State state;
  return state;
}

// The handle is only compared against the live set, never dereferenced, so a stale or null one
// yields nullptr. The lock ends with the call, so the answer holds for that moment only.
NullWindow* FromHwnd(HWND hwnd) {
  auto* window = reinterpret_cast<NullWindow*>(hwnd);
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return s.live.count(window) ? window : nullptr;
}

HWND ToHwnd(NullWindow* window) { return reinterpret_cast<HWND>(window); }

NullWindow* NewWindow() {
  EnsureUiThread();
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  // Storage owns each record through a unique_ptr, so its address, and thus its HWND, stays the
  // same when the container grows.
  s.storage.push_back(std::make_unique<NullWindow>());
  NullWindow* w = s.storage.back().get();
  s.live.insert(w);
  return w;
}

// Accepts a null dialog so that callers can pass FromHwnd's result straight in. With duplicate ids
// the first control wins.
NullWindow* FindControl(NullWindow* dialog, int id) {
  if (dialog == nullptr) return nullptr;
  for (NullWindow* c : dialog->controls) {
    if (c->id == id) return c;
  }
  return nullptr;
}

namespace {

bool OnScreen(const NullWindow* w) {
  // Only child windows depend on their parent: a visible child of a hidden parent is off screen,
  // but a visible popup with a hidden owner is on it.
  for (; w != nullptr; w = w->child ? w->parent : nullptr) {
    if (!w->visible) return false;
  }
  return true;
}

}  // namespace

LRESULT DispatchTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  NullWindow* w = FromHwnd(hwnd);
  if (w == nullptr || w->object == nullptr) return 0;
  detail::HandlerScope handler;
  return WindowAccess::Dispatch(w->object, message, wParam, lParam);
}

namespace {

// The live windows whose parent (children) or owner (popups) is `window`.
void DestroyDependants(NullWindow* window, bool children) {
  State& s = GetState();
  // Collected first and destroyed after the lock is released, because DestroyWindow takes the same
  // mutex and erases from the set being walked.
  std::vector<NullWindow*> dependants;
  {
    std::lock_guard lock(s.mutex);
    for (NullWindow* w : s.live) {
      if (w->parent == window && w->child == children && w->object != nullptr) {
        dependants.push_back(w);
      }
    }
  }
  for (NullWindow* d : dependants) {
    if (d->object != nullptr) d->object->DestroyWindow();
  }
}

}  // namespace

void DestroyNullWindow(NullWindow* window) {
  State& s = GetState();
  // Makes a repeated destroy a no-op once the window has left the live set.
  if (FromHwnd(ToHwnd(window)) == nullptr) return;
  // As on Windows: owned popups go first; the window's own WM_DESTROY comes while its child
  // windows still exist, then theirs.
  DestroyDependants(window, /*children=*/false);
  const HWND hwnd = ToHwnd(window);
  // Must come before the window leaves the live set and its object is detached, since DispatchTo
  // drops messages for either case.
  DispatchTo(hwnd, WM_DESTROY, 0, 0);
  DestroyDependants(window, /*children=*/true);
  {
    std::lock_guard lock(s.mutex);
    std::erase_if(s.timers, [&](const Timer& t) { return t.window == hwnd; });
    std::erase_if(s.hotKeys, [&](const auto& entry) { return entry.second.first == hwnd; });
    if (s.foreground == hwnd) s.foreground = nullptr;
    // Controls leave together with their dialog; those without an object were passed over by
    // DestroyDependants.
    for (NullWindow* c : window->controls) s.live.erase(c);
    s.live.erase(window);
  }
  if (window->object != nullptr) WindowAccess::Detach(window->object);
  detail::ApplyDeferredVisibility();
}

}  // namespace fw::null

namespace fw {

using null::FromHwnd;
using null::NullWindow;

BOOL CWnd::Create(const wchar_t*, const wchar_t* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
  NullWindow* w = null::NewWindow();
  w->object = this;
  w->child = (style & WS_CHILD) != 0;
  // One field serves as parent or owner; the child flag set above decides which.
  w->parent = parent != nullptr ? FromHwnd(parent->GetSafeHwnd()) : nullptr;
  w->id = static_cast<int>(id);
  w->style = style;
  w->text = windowName != nullptr ? windowName : L"";
  w->visible = (style & WS_VISIBLE) != 0;
  w->rect = rect;
  WindowAccess::Attach(this, null::ToHwnd(w));
  detail::ApplyDeferredVisibility();
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  NullWindow* w = FromHwnd(m_hWnd);
  if (w == nullptr) return FALSE;
  null::DestroyNullWindow(w);
  return TRUE;
}

// Returns the window's own previous flag, regardless of its parents. Every command except SW_HIDE
// counts as showing.
BOOL CWnd::ShowWindow(int cmd) {
  NullWindow* w = FromHwnd(m_hWnd);
  if (w == nullptr) return FALSE;
  const BOOL wasVisible = w->visible ? TRUE : FALSE;
  w->visible = cmd != SW_HIDE;
  detail::VisibilityChanged();
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
  const NullWindow* w = FromHwnd(m_hWnd);
  for (; w != nullptr; w = w->child ? w->parent : nullptr) {
    if (!w->visible) return FALSE;
  }
  // The loop also ends at once for a dead handle, so this tells that case from a fully visible
  // chain.
  return FromHwnd(m_hWnd) != nullptr ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
  // Stored as edges: x 10 with width 100 gives right 110, from which GetClientRect computes 100
  // again.
  if (NullWindow* w = FromHwnd(m_hWnd)) w->rect = RECT{x, y, x + width, y + height};
}

void CWnd::GetClientRect(RECT* rect) const {
  *rect = RECT{};
  if (const NullWindow* w = FromHwnd(m_hWnd)) {
    rect->right = w->rect.right - w->rect.left;
    rect->bottom = w->rect.bottom - w->rect.top;
  }
}

void CWnd::SetWindowText(const wchar_t* text) {
  if (NullWindow* w = FromHwnd(m_hWnd)) w->text = text != nullptr ? text : L"";
}

std::wstring CWnd::GetWindowText() const {
  const NullWindow* w = FromHwnd(m_hWnd);
  return w != nullptr ? w->text : std::wstring();
}

void CWnd::SetDlgItemText(int id, const wchar_t* text) {
  if (NullWindow* c = null::FindControl(FromHwnd(m_hWnd), id))
    c->text = text != nullptr ? text : L"";
}

std::wstring CWnd::GetDlgItemText(int id) const {
  const NullWindow* c = null::FindControl(FromHwnd(m_hWnd), id);
  return c != nullptr ? c->text : std::wstring();
}

void CWnd::CheckDlgButton(int id, UINT check) {
  if (NullWindow* c = null::FindControl(FromHwnd(m_hWnd), id)) c->check = check;
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  const NullWindow* c = null::FindControl(FromHwnd(m_hWnd), id);
  return c != nullptr ? c->check : BST_UNCHECKED;
}

void CWnd::SetItemFocus(int id) {
  NullWindow* w = FromHwnd(m_hWnd);
  if (w != nullptr && null::FindControl(w, id) != nullptr) w->focusId = id;
}

BOOL CWnd::SetForegroundWindow() {
  if (FromHwnd(m_hWnd) == nullptr) return FALSE;
  null::GetState().foreground = m_hWnd;
  return TRUE;
}

void CWnd::SetIcon(HICON, BOOL) {}

BOOL CWnd::IsIconic() const {
  const NullWindow* w = FromHwnd(m_hWnd);
  return w != nullptr && w->iconic ? TRUE : FALSE;
}

std::uintptr_t GetNativeWindowId(HWND) { return 0; }

namespace detail {

// The null screen: every window shown on it when it and its parents are visible.
void ApplyDeferredVisibility() {
  null::State& s = null::GetState();
  std::lock_guard lock(s.mutex);
  for (NullWindow* w : s.live) {
    const bool now = null::OnScreen(w);
    // Counts only a change from shown to hidden between two passes, so a hide undone before the
    // next pass leaves no trace.
    if (w->shownOnScreen && !now) ++w->screenHides;
    w->shownOnScreen = now;
  }
}

LRESULT DefaultProcessing(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) {
    // Dialogs are left open here; only a plain window is destroyed by default on WM_CLOSE.
    if (NullWindow* w = FromHwnd(hwnd); w != nullptr && w->object != nullptr && !w->dialog) {
      w->object->DestroyWindow();
    }
  }
  return 0;
}

HWND ParentOrOwner(HWND hwnd) {
  const NullWindow* w = FromHwnd(hwnd);
  return w != nullptr && w->parent != nullptr ? null::ToHwnd(w->parent) : nullptr;
}

}  // namespace detail
}  // namespace fw
