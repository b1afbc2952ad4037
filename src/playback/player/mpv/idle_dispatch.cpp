#include "idle_dispatch.h"

#include <utility>

#include <glib.h>

namespace playback::detail {

IdleDispatch::IdleDispatch(std::function<void()> run) : m_run(std::move(run)) {}

IdleDispatch::~IdleDispatch() { Cancel(); }

void IdleDispatch::Request() {
  std::lock_guard lock(m_mutex);
  if (m_source == 0) m_source = g_idle_add(&IdleDispatch::OnIdle, this);
}

void IdleDispatch::Cancel() {
  std::lock_guard lock(m_mutex);
  if (m_source != 0) g_source_remove(m_source);
  m_source = 0;
}

int IdleDispatch::OnIdle(void* self) {
  auto* dispatch = static_cast<IdleDispatch*>(self);
  {
    // Cleared before running: a request made while the function runs queues a new run.
    std::lock_guard lock(dispatch->m_mutex);
    dispatch->m_source = 0;
  }
  dispatch->m_run();
  return G_SOURCE_REMOVE;
}

}  // namespace playback::detail
