// DirectShow driver: one filter graph as a surface of the player core.
#include "graph_surface.h"

#include <utility>

#include <dshow.h>

#include "dshow_driver.h"
#include "volume_scale.h"

namespace playback::detail {
namespace {

constexpr long kSilent = -10000;
// A graph still preparing its first picture after this plays all the same: Run gives it one.
constexpr std::chrono::seconds kLongestFirstPicture{5};

bool IsFailure(long code) {
  return code == EC_ERRORABORT || code == EC_ERRORABORTEX || code == EC_USERABORT ||
         code == EC_STREAM_ERROR_STOPPED;
}

}  // namespace

GraphSurface::GraphSurface(DShowDriver& driver) : m_driver(driver), m_volume(kSilent) {}

GraphSurface::~GraphSurface() {
  m_driver.Forget(this);
  m_graph.reset();
  m_driver.UpdateFrameTimer();
}

void GraphSurface::Open(const std::wstring& path) {
  m_path = path;
  if (const HWND video = m_driver.VideoWindow(); video && !m_window.Create(video)) {
    m_driver.Later(*this, [](GraphSurface& self) { self.Fail(); });
    return;
  }
  Build();
}

void GraphSurface::Build() {
  m_building = m_driver.NextRequest();
  m_driver.Build(*this, m_building, m_path, m_window.hwnd());
}

void GraphSurface::OnBuilt(std::uint64_t id, std::shared_ptr<FilterGraph> graph,
                           const FileStamp& stamp) {
  if (id != m_building) return;
  m_building = 0;
  if (!graph) {
    Fail();
    return;
  }
  m_graph = std::move(graph);
  m_graph->Adopt();
  m_stamp = stamp;
  m_graph->SetVolume(m_volume);
  // Let go while it was built: it waits, stopped, until its file is wanted again.
  if (m_letGo) {
    m_driver.PostStep();
    return;
  }
  AwaitFirstPicture();
}

void GraphSurface::Rewind() {
  m_letGo = false;
  m_awaiting = false;
  // Still being built: the graph comes paused at its start.
  if (m_building != 0) return;
  if (!m_graph) {
    Build();
    return;
  }
  // What it queued before belongs to the run before.
  m_graph->DiscardEvents();
  // The graph plays what its file held when it was built: the file is looked at first.
  m_looking = m_driver.NextRequest();
  m_driver.LookAt(*this, m_looking, m_path);
}

void GraphSurface::OnLookedAt(std::uint64_t id, const std::optional<FileStamp>& stamp) {
  if (id != m_looking) return;
  m_looking = 0;
  if (!stamp) {
    Fail();
  } else if (*stamp == m_stamp) {
    m_graph->Rewind();
    AwaitFirstPicture();
  } else {
    // Replaced or changed since: this graph is not used again, the file is built afresh.
    m_graph.reset();
    Build();
  }
}

void GraphSurface::AwaitFirstPicture() {
  m_ended = false;
  m_awaiting = true;
  m_awaitingSince = std::chrono::steady_clock::now();
  m_driver.UpdateFrameTimer();
}

void GraphSurface::CheckReady() {
  if (!m_awaiting || !m_graph) return;
  switch (m_graph->PauseSettling()) {
    case FilterGraph::Settling::kPending:
      if (std::chrono::steady_clock::now() - m_awaitingSince < kLongestFirstPicture) return;
      [[fallthrough]];
    case FilterGraph::Settling::kDone:
      m_awaiting = false;
      m_driver.Report(*this, SurfaceEvent::kReady);
      return;
    case FilterGraph::Settling::kFailed:
      m_awaiting = false;
      m_driver.NoteBad(m_path, m_stamp);
      Fail();
      return;
  }
}

void GraphSurface::Fail() {
  if (m_failed) return;
  m_failed = true;
  m_awaiting = false;
  // Stopped now; the core lets the surface go, and the graph with it.
  if (m_graph) m_graph->Stop();
  m_window.Hide();
  m_driver.Report(*this, SurfaceEvent::kFailed);
}

void GraphSurface::TakeEvents() {
  long code = 0;
  while (!m_failed && m_graph && m_graph->NextEvent(&code)) {
    if (code == EC_COMPLETE) {
      m_ended = true;
      m_driver.Report(*this, SurfaceEvent::kEnded);
    } else if (IsFailure(code)) {
      m_driver.NoteBad(m_path, m_stamp);
      Fail();
    }
  }
}

void GraphSurface::Halt() {
  m_awaiting = false;
  if (m_graph && m_graph->Running()) m_graph->Pause();
  m_driver.UpdateFrameTimer();
}

void GraphSurface::Unload() {
  m_looking = 0;
  m_awaiting = false;
  m_letGo = true;
  // Stopping waits for the graph's threads: it comes once the new picture of a switch is up.
  m_driver.PostStep();
  m_driver.UpdateFrameTimer();
}

void GraphSurface::StopIfLetGo() {
  if (!m_letGo || !m_graph) return;
  m_letGo = false;
  if (!m_graph->Stopped()) m_graph->Stop();
}

void GraphSurface::Run() {
  if (!m_graph) return;
  m_letGo = false;
  m_awaiting = false;
  m_ended = false;
  m_graph->Run();
  m_driver.UpdateFrameTimer();
}

void GraphSurface::Pause() {
  if (!m_graph) return;
  m_graph->Pause();
  m_driver.UpdateFrameTimer();
}

void GraphSurface::Restart() {
  if (!m_graph) return;
  m_letGo = false;
  m_ended = false;
  m_graph->DiscardEvents();
  m_graph->SeekTo(0.0, true);
  m_driver.UpdateFrameTimer();
}

void GraphSurface::SeekBy(double seconds, bool run) {
  if (!m_graph) return;
  m_ended = false;
  m_graph->DiscardEvents();
  m_graph->SeekTo(m_graph->Position() + seconds, run);
  m_driver.UpdateFrameTimer();
}

void GraphSurface::SetAudio(int volume, bool muted) {
  m_volume = muted ? kSilent : ToDirectShowVolume(volume);
  if (m_graph) m_graph->SetVolume(m_volume);
}

void GraphSurface::ShowOnTop() {
  m_driver.HoldSteps();
  const bool resized = m_window.ShowOnTop();
  if (!m_graph) return;
  if (resized) m_graph->FitVideo();
  m_graph->DrawHeldPicture();
}

void GraphSurface::Hide() { m_window.Hide(); }

double GraphSurface::Position() const { return m_graph ? m_graph->Position() : 0.0; }

long long GraphSurface::FramesDrawn() const { return m_graph ? m_graph->FramesDrawn() : -1; }

bool GraphSurface::NeedsFrames() const {
  return m_graph && !m_failed && (m_awaiting || (m_graph->Running() && !m_ended));
}

}  // namespace playback::detail
