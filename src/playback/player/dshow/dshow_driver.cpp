// DirectShow driver of the player core (Windows): the worker's jobs, the hand-over of their
// results, and the message window's events, steps and timers.
#include "dshow_driver.h"

#include <algorithm>
#include <utility>

#include <windows.h>

#include "framework/native_window.h"
#include "graph_surface.h"
#include "player_backend.h"
#include "player_core.h"

namespace playback::detail {
namespace {

constexpr long kSilent = -10000;

}  // namespace

DShowDriver::DShowDriver()
    : m_events([this] { DeliverEvents(); }, [this] { OnStep(); }, [this] { OnTimer(); }) {}

DShowDriver::~DShowDriver() {
  Close();
  m_worker.Post([this] { m_workerApartment.reset(); });
}

bool DShowDriver::Init() {
  if (!m_apartment.Enter() || !m_events.Create()) return false;
  if (!m_workerEntered) {
    m_workerEntered = true;
    // The worker has no message loop: it joins the multithreaded apartment, and the graphs
    // it builds are used from the UI thread once handed over.
    m_worker.Post([this] {
      m_workerApartment.emplace();
      m_workerApartment->Enter(ComApartment::Kind::kMultithreaded);
    });
  }
  return true;
}

void DShowDriver::SetVideoWindow(HWND video) {
  Init();
  m_video = video ? reinterpret_cast<HWND>(fw::GetNativeWindowId(video)) : nullptr;
}

std::unique_ptr<ClipSurface> DShowDriver::MakeSurface() {
  auto surface = std::make_unique<GraphSurface>(*this);
  m_live.push_back(surface.get());
  return surface;
}

void DShowDriver::DeliverEvents() {
  for (auto& result : m_inbox.TakeAll()) result();
  // A surface may go while its events are reported: each is looked up again.
  for (GraphSurface* surface : std::vector<GraphSurface*>(m_live)) {
    if (IsLive(surface)) surface->TakeEvents();
    if (IsLive(surface)) surface->CheckReady();
  }
  UpdateFrameTimer();
}

void DShowDriver::Close() {
  WaitForWorker();
  // Graphs built for surfaces already gone are released here, on the UI thread.
  m_inbox.TakeAll();
  m_video = nullptr;
  m_events.SetFrameTimer(false);
}

void DShowDriver::Build(GraphSurface& surface, std::uint64_t id, const std::wstring& path,
                        HWND owner) {
  // Made here: under Wine the renderer's window belongs to the thread that makes it, and
  // its pictures reach the screen only while that thread handles messages.
  auto renderer = std::make_shared<ComPtr<IBaseFilter>>(FilterGraph::MakeVideoRenderer());
  const HWND events = m_events.hwnd();
  m_worker.Post([this, target = &surface, id, path, owner, events, renderer]() mutable {
    const std::optional<FileStamp> stamp = LocalFileStamp(path.c_str());
    std::shared_ptr<FilterGraph> graph;
    if (stamp && !KnownBad(path, *stamp)) {
      graph = std::make_shared<FilterGraph>();
      if (graph->Open(path.c_str(), renderer->Get(), events,
                      GraphEventWindow::kGraphEventMessage)) {
        graph->ShowVideoIn(owner);
        graph->SetVolume(kSilent);
        graph->Rewind();
      } else {
        // Released here, once: a file that cannot be rendered is not built again until it
        // changes (Wine keeps memory and a thread of every graph released).
        graph.reset();
        m_bad.emplace_back(path, *stamp);
      }
    }
    // The renderer goes back with the answer: its window is released on its own thread.
    AddResult([this, target, id, graph = std::move(graph), stamp = stamp.value_or(FileStamp{}),
               renderer = std::move(renderer)] {
      if (IsLive(target)) target->OnBuilt(id, graph, stamp);
    });
  });
}

void DShowDriver::LookAt(GraphSurface& surface, std::uint64_t id, const std::wstring& path) {
  m_worker.Post([this, target = &surface, id, path] {
    const std::optional<FileStamp> stamp = LocalFileStamp(path.c_str());
    AddResult([this, target, id, stamp] {
      if (IsLive(target)) target->OnLookedAt(id, stamp);
    });
  });
}

void DShowDriver::NoteBad(const std::wstring& path, const FileStamp& stamp) {
  m_worker.Post([this, path, stamp] {
    if (!KnownBad(path, stamp)) m_bad.emplace_back(path, stamp);
  });
}

void DShowDriver::Report(GraphSurface& surface, SurfaceEvent event) {
  if (IsLive(&surface)) events().OnSurfaceEvent(surface, event);
}

void DShowDriver::Later(GraphSurface& surface, std::function<void(GraphSurface&)> then) {
  // Through the inbox, so it runs after what the worker has answered before it.
  m_inbox.Add([this, target = &surface, then = std::move(then)] {
    if (IsLive(target)) then(*target);
  });
  m_events.Wake();
}

void DShowDriver::UpdateFrameTimer() {
  m_events.SetFrameTimer(std::any_of(m_live.begin(), m_live.end(),
                                     [](const GraphSurface* s) { return s->NeedsFrames(); }));
}

bool DShowDriver::IsLive(const GraphSurface* surface) const {
  return std::find(m_live.begin(), m_live.end(), surface) != m_live.end();
}

bool DShowDriver::KnownBad(const std::wstring& path, const FileStamp& stamp) const {
  return std::find(m_bad.begin(), m_bad.end(), std::pair(path, stamp)) != m_bad.end();
}

void DShowDriver::AddResult(std::function<void()> result) {
  m_inbox.Add(std::move(result));
  m_events.Wake();
}

void DShowDriver::OnStep() {
  for (GraphSurface* surface : m_live) surface->StopIfLetGo();
  UpdateFrameTimer();
}

void DShowDriver::OnTimer() {
  for (GraphSurface* surface : std::vector<GraphSurface*>(m_live)) {
    if (IsLive(surface)) surface->CheckReady();
  }
  events().OnTick();
  UpdateFrameTimer();
}

void DShowDriver::WaitForWorker() {
  // The worker's graphs may send messages to windows of this thread while they are built
  // (the renderer's window is this thread's): those are served while waiting, nothing else.
  while (!m_worker.Idle()) {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_SENDMESSAGE, 0);
  }
}

std::unique_ptr<PlayerBackend> CreatePlayerBackend() {
  return std::make_unique<PlayerCore>(std::make_unique<DShowDriver>());
}

}  // namespace playback::detail
