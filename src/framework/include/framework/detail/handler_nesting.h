// The nesting of message handlers on the UI thread, and what every backend does with it:
// a child window shown or hidden while a handler runs changes on screen only when the
// outermost handler returns (so a hide and show inside one handler never flashes), and a
// message loop entered from inside a handler (modal dialog, message box, file dialog)
// starts a new outermost level of its own. Written once here; the backends apply the
// recorded changes through detail::ApplyDeferredVisibility (framework/detail/backend.h).
#pragma once

namespace fw::detail {

// One handler (or a stretch of UI-thread work that may run handlers, such as the message
// loop's PreTranslateMessage walk). Leaving the outermost one applies what was deferred.
class HandlerScope {
 public:
  HandlerScope();
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

// True while a handler runs on this thread.
bool InsideHandler();

// A window's wanted visibility changed: applied at once outside handlers, else when the
// outermost handler returns.
void VisibilityChanged();

// A message loop run from inside a handler: what is pending is applied first, the loop's
// own handlers apply their changes when they return, and the outer nesting comes back
// when the loop ends.
class NestedLoopScope {
 public:
  NestedLoopScope();
  ~NestedLoopScope();
  NestedLoopScope(const NestedLoopScope&) = delete;
  NestedLoopScope& operator=(const NestedLoopScope&) = delete;

 private:
  int m_savedDepth;
};

}  // namespace fw::detail
