// The handler nesting shared by the backends: deferred visibility and nested loops.
#include "framework/detail/handler_nesting.h"

#include "framework/detail/backend.h"

namespace fw::detail {
namespace {

// Handlers run on the UI thread; a thread that is not the UI thread never nests.
thread_local int t_depth = 0;

}  // namespace

HandlerScope::HandlerScope() { ++t_depth; }

HandlerScope::~HandlerScope() {
  if (--t_depth == 0) ApplyDeferredVisibility();
}

bool InsideHandler() { return t_depth > 0; }

void VisibilityChanged() {
  if (t_depth == 0) ApplyDeferredVisibility();
}

NestedLoopScope::NestedLoopScope() : m_savedDepth(t_depth) {
  ApplyDeferredVisibility();
  t_depth = 0;
}

NestedLoopScope::~NestedLoopScope() { t_depth = m_savedDepth; }

}  // namespace fw::detail
