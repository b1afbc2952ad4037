// DirectShow driver of the player core (Windows). Surfaces are filter graphs (graph_surface.h),
// each with its own child of the video window. Slow work runs on the driver's worker thread,
// which has a COM apartment of its own: looking at a file (on a share that does not answer,
// opening it waits for the network) and building and rendering its graph. The results come
// back to the UI thread through a hidden message window, as do the graphs' events; the UI
// thread never waits for the worker while the player works, only when it closes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "background_worker.h"
#include "clip_surface.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "filter_graph.h"
#include "graph_event_window.h"
#include "local_file.h"

namespace playback::detail {

class GraphSurface;

class DShowDriver final : public SurfaceDriver {
 public:
  // At most this many graphs are kept. A presentation names at most ten clips, so in use none
  // is ever let go and memory stays flat.
  static constexpr std::size_t kMaxGraphs = 12;
  // After a switch, how long preparing other clips waits (the new picture goes first).
  static constexpr std::chrono::milliseconds kSwitchQuiet{100};

  DShowDriver();
  ~DShowDriver() override;

  bool Init() override;
  void SetVideoWindow(HWND video) override;
  std::unique_ptr<ClipSurface> MakeSurface() override;
  std::size_t MaxSurfaces() const override { return kMaxGraphs; }
  std::chrono::milliseconds SwitchQuiet() const override { return kSwitchQuiet; }
  void DeliverEvents() override;
  void Close() override;

  // For the surfaces, on the UI thread.
  HWND VideoWindow() const { return m_video; }
  // A number for a request, never given before.
  std::uint64_t NextRequest() { return ++m_requests; }
  // Builds the file's graph on the worker, paused at its start, silent, its video in
  // `owner` (null: hidden); the answer comes to OnBuilt.
  void Build(GraphSurface& surface, std::uint64_t id, const std::wstring& path, HWND owner);
  // Looks at the file on the worker; the answer comes to OnLookedAt.
  void LookAt(GraphSurface& surface, std::uint64_t id, const std::wstring& path);
  // The file, as it is now, is not built again.
  void NoteBad(const std::wstring& path, const FileStamp& stamp);
  void Report(GraphSurface& surface, SurfaceEvent event);
  // Runs the function from the message loop, for a surface that must not answer from
  // within a call.
  void Later(GraphSurface& surface, std::function<void(GraphSurface&)> then);
  void Forget(GraphSurface* surface) { std::erase(m_live, surface); }
  // A switch's new picture is going up: steps wait.
  void HoldSteps() { m_events.HoldSteps(static_cast<UINT>(kSwitchQuiet.count())); }
  void PostStep() { m_events.PostStep(); }
  // Runs the frame timer while any surface needs it.
  void UpdateFrameTimer();

 private:
  bool IsLive(const GraphSurface* surface) const;
  // Worker only.
  bool KnownBad(const std::wstring& path, const FileStamp& stamp) const;
  void AddResult(std::function<void()> result);
  void OnStep();
  void OnTimer();
  void WaitForWorker();

  HWND m_video = nullptr;  // the native video window, null for none
  std::uint64_t m_requests = 0;
  std::vector<GraphSurface*> m_live;  // handed to the core, not destroyed
  // Declared in the order of need: COM outlives the event window, which outlives the rest.
  ComApartment m_apartment;
  GraphEventWindow m_events;
  ResultInbox m_inbox;
  bool m_workerEntered = false;  // the worker was asked to enter its apartment
  // Worker only: its apartment, and the files that could not be rendered, as they were then.
  std::optional<ComApartment> m_workerApartment;
  std::vector<std::pair<std::wstring, FileStamp>> m_bad;
  // Last: it ends (running what was posted) before the rest goes.
  BackgroundWorker m_worker;
};

}  // namespace playback::detail
