// The filter graphs a player keeps, one per clip it has opened or prepared (a clip may have
// two: the one playing and the one prepared to play it again).
//
// Why a pool: under Wine 8 every graph released leaves ~7-8 MB and a thread behind for good,
// so graphs are built once and reused (rewound to their start) rather than rebuilt. The pool
// keeps at most kMaxGraphs; past that the least recently used graph that is neither playing
// nor cued is released. A graph whose file was since replaced, changed or deleted is released
// too, and the file opened afresh. A presentation names at most ten clips, so in use it never
// releases a graph and its memory stays flat. Graphs not cued and not playing are stopped, which
// keeps them from holding decoders busy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filter_graph.h"
#include "local_file.h"
#include "video_surface.h"

namespace playback::detail {

struct ClipGraph {
  std::wstring path;
  FileStamp stamp;  // of the file when the graph was built
  // Declared before the graph, which is detached from it before the window goes.
  VideoSurface surface;
  FilterGraph graph;
  std::uint64_t lastUse = 0;
  bool cued = false;
  bool failed = false;  // it reported an error or its file changed: never used again
};

class GraphPool {
 public:
  static constexpr std::size_t kMaxGraphs = 12;

  // A graph of the file that is not `except` and has not failed; null when there is none.
  ClipGraph* Find(const std::wstring& path, const ClipGraph* except) const;
  ClipGraph* Add(std::unique_ptr<ClipGraph> graph);
  void Remove(const ClipGraph* graph);
  void Clear() { m_graphs.clear(); }
  // Marks it the most recently used.
  void Touch(ClipGraph* graph);
  // Releases failed graphs, then the least recently used beyond the limit; never `keep`
  // or a cued graph.
  void Trim(const ClipGraph* keep);
  const std::vector<std::unique_ptr<ClipGraph>>& graphs() const { return m_graphs; }

 private:
  std::vector<std::unique_ptr<ClipGraph>> m_graphs;
  std::uint64_t m_clock = 0;
};

}  // namespace playback::detail
