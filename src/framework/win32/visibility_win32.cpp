// win32 backend: child windows shown or hidden while a handler runs change on screen only
// when the outermost handler returns, and only when the net state changed — so a video
// surface hidden at a clip's end and shown again for the next clip never flashes.
#include <algorithm>
#include <utility>
#include <vector>

#include "backend_win32.h"
#include "framework/detail/backend.h"
#include "framework/detail/handler_nesting.h"

namespace fw::win32 {
namespace {

struct Wish {
  HWND hwnd;
  int cmd;  // the last ShowWindow command given
};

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

BOOL ShowWindowDeferred(HWND hwnd, int cmd) {
  if (hwnd == nullptr || !::IsWindow(hwnd)) return FALSE;
  const BOOL wasVisible = OwnVisible(hwnd) ? TRUE : FALSE;
  if (detail::InsideHandler() && HasChildStyle(hwnd)) {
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

void ForgetVisibility(HWND hwnd) {
  std::erase_if(t_wishes, [&](const Wish& w) { return w.hwnd == hwnd; });
}

}  // namespace fw::win32

namespace fw::detail {

void ApplyDeferredVisibility() {
  using win32::Wish;
  // Showing a window sends it messages whose handlers may record wishes of their own:
  // those are applied by their own outermost return.
  std::vector<Wish> wishes = std::exchange(win32::t_wishes, {});
  for (const Wish& wish : wishes) {
    if (!::IsWindow(wish.hwnd)) continue;
    if ((wish.cmd != SW_HIDE) != win32::StyleVisible(wish.hwnd)) ::ShowWindow(wish.hwnd, wish.cmd);
  }
}

}  // namespace fw::detail
