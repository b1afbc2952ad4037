// DirectShow backend: the kept filter graphs and which of them go.
#include "graph_pool.h"

#include <algorithm>
#include <utility>

namespace playback::detail {

// A failed graph never matches, even with the right path. Passing a graph as `except` finds
// another one for the same file; null excludes none.
ClipGraph* GraphPool::Find(const std::wstring& path, const ClipGraph* except) const {
  for (const auto& graph : m_graphs) {
    if (graph.get() != except && !graph->failed && graph->path == path) return graph.get();
  }
  return nullptr;
}

ClipGraph* GraphPool::Add(std::unique_ptr<ClipGraph> graph) {
  m_graphs.push_back(std::move(graph));
  Touch(m_graphs.back().get());
  return m_graphs.back().get();
}

void GraphPool::Remove(const ClipGraph* graph) {
  std::erase_if(m_graphs, [&](const auto& held) { return held.get() == graph; });
}

// A counter rather than a time: the higher number was used later.
void GraphPool::Touch(ClipGraph* graph) { graph->lastUse = ++m_clock; }

void GraphPool::Trim(const ClipGraph* keep) {
  std::erase_if(m_graphs, [&](const auto& held) { return held->failed && held.get() != keep; });
  while (m_graphs.size() > kMaxGraphs) {
    auto oldest = m_graphs.end();
    for (auto it = m_graphs.begin(); it != m_graphs.end(); ++it) {
      // With uses 5, 3 and 9, where 3 is cued, the graph with 5 goes.
      if (it->get() == keep || (*it)->cued) continue;
      if (oldest == m_graphs.end() || (*it)->lastUse < (*oldest)->lastUse) oldest = it;
    }
    // Only protected graphs remain, so the pool stays above its limit instead of looping forever.
    if (oldest == m_graphs.end()) return;
    m_graphs.erase(oldest);
  }
}

}  // namespace playback::detail
