// win32 backend: child windows shown or hidden while a handler runs change on screen only
// when the outermost handler returns, and only when the net state changed — so a video
// surface hidden at a clip's end and shown again for the next clip never flashes.
#include <algorithm>
#include <utility>
#include <vector>

#include "backend_win32.h"

namespace fw::win32 {
namespace {

struct Wish {
  HWND hwnd;
  int cmd;  // the last ShowWindow command given
};

thread_local int t_depth = 0;
thread_local std::vector<Wish> t_wishes;

bool StyleVisible(HWND hwnd) { return (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

bool HasChildStyle(HWND hwnd) { return (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

const Wish* FindWish(HWND hwnd) {
  const auto it =
      std::find_if(t_wishes.begin(), t_wishes.end(), [&](const Wish& w) { return w.hwnd == hwnd; });
  return it == t_wishes.end() ? nullptr : &*it;
}

bool OwnVisible(HWND hwnd) {
  if (const Wish* wish = FindWish(hwnd)) return wish->cmd != SW_HIDE;
  return StyleVisible(hwnd);
}

}  // namespace

void EnterHandler() { ++t_depth; }

void LeaveHandler() {
  if (--t_depth == 0) FlushVisibility();
}

BOOL ShowWindowDeferred(HWND hwnd, int cmd) {
  if (hwnd == nullptr || !::IsWindow(hwnd)) return FALSE;
  const BOOL wasVisible = OwnVisible(hwnd) ? TRUE : FALSE;
  if (t_depth > 0 && HasChildStyle(hwnd)) {
    std::erase_if(t_wishes, [&](const Wish& w) { return w.hwnd == hwnd; });
    t_wishes.push_back({hwnd, cmd});
    return wasVisible;
  }
  ::ShowWindow(hwnd, cmd);
  return wasVisible;
}

bool IsLogicallyVisible(HWND hwnd) {
  for (HWND h = hwnd; h != nullptr; h = ::GetParent(h)) {
    if (!::IsWindow(h) || !OwnVisible(h)) return false;
    if (!HasChildStyle(h)) return true;
  }
  return true;
}

void FlushVisibility() {
  // Showing a window sends it messages whose handlers may record wishes of their own:
  // those are applied by their own outermost return.
  std::vector<Wish> wishes = std::exchange(t_wishes, {});
  for (const Wish& wish : wishes) {
    if (!::IsWindow(wish.hwnd)) continue;
    if ((wish.cmd != SW_HIDE) != StyleVisible(wish.hwnd)) ::ShowWindow(wish.hwnd, wish.cmd);
  }
}

void ForgetVisibility(HWND hwnd) {
  std::erase_if(t_wishes, [&](const Wish& w) { return w.hwnd == hwnd; });
}

NestedLoopScope::NestedLoopScope() : m_savedDepth(t_depth) {
  FlushVisibility();
  t_depth = 0;
}

NestedLoopScope::~NestedLoopScope() { t_depth = m_savedDepth; }

}  // namespace fw::win32
