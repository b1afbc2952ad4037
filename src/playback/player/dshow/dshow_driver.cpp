// DirectShow driver of the player core (Windows). Each surface is one file's filter graph,
// drawn by the plain Video Renderer into a child window of its own over the video window.
// A graph is bound to its file: it is built once and rewound to play the file again, never
// rebuilt (under Wine 8 every graph released keeps ~8 MB and a thread for good). Looking at
// the file and rendering it run on the player's worker thread, so a file on a share that does
// not answer never holds the UI thread; a file that could not be rendered is not built again
// until it changes. Graph events and the worker's results reach the UI thread through a
// message-only window.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <dshow.h>
#include <objbase.h>

#include "background_worker.h"
#include "clip_surface.h"
#include "com_apartment.h"
#include "filter_graph.h"
#include "framework/native_window.h"
#include "graph_event_window.h"
#include "local_file.h"
#include "player_backend.h"
#include "player_core.h"
#include "video_surface.h"
#include "volume_scale.h"

namespace playback::detail {
namespace {

// A presentation names at most ten clips, each with a graph of its own, and a clip may have
// two (the one playing and the one prepared to play it again).
constexpr std::size_t kMaxGraphs = 12;
constexpr long kSilent = -10000;
// After a switch, preparing other clips waits: a rewind can keep the UI thread from handing
// the new picture on for ~30 ms under Wine.
constexpr std::chrono::milliseconds kSwitchQuiet{100};

bool IsFailure(long code) {
  return code == EC_ERRORABORT || code == EC_ERRORABORTEX || code == EC_USERABORT ||
         code == EC_STREAM_ERROR_STOPPED;
}

class DShowDriver;

class GraphSurface final : public ClipSurface {
 public:
  explicit GraphSurface(DShowDriver& driver) : m_driver(driver) {}
  ~GraphSurface() override;

  void Open(const std::wstring& path) override;
  bool Reusable() const override { return false; }
  void Rewind() override;
  void Halt() override {
    if (m_built && !m_graph.Stopped()) m_graph.Pause();
    SetRunning(false);
  }
  // The graph stays, stopped: it keeps no decoder busy.
  void Unload() override {
    if (m_built) m_graph.Stop();
    SetRunning(false);
  }
  void Run() override;
  void Pause() override {
    if (m_built) m_graph.Pause();
    SetRunning(false);
  }
  void Restart() override;
  void SeekBy(double seconds, bool run) override;
  void SetAudio(int volume, bool muted) override {
    if (m_built) m_graph.SetVolume(ToDirectShowVolume(muted ? 0 : volume));
  }
  void ShowOnTop() override;
  void Hide() override { m_window.Hide(); }
  double Position() const override { return m_built ? m_graph.Position() : 0.0; }

  // UI thread: what the worker found.
  void OnLookedAt(std::uint64_t generation, const std::optional<FileStamp>& stamp, bool rewind);
  void OnRendered(std::uint64_t generation, bool rendered);
  // UI thread: the graph's queued events.
  void TakeEvents();

 private:
  void SetRunning(bool running);
  void Ready();

  DShowDriver& m_driver;
  std::wstring m_path;
  FileStamp m_stamp;
  std::uint64_t m_generation = 0;
  bool m_built = false;
  bool m_running = false;
  bool m_rendering = false;  // the worker has the graph
  // Declared before the graph, which is detached from it before the window goes.
  VideoSurface m_window;
  FilterGraph m_graph;
};

class DShowDriver final : public SurfaceDriver {
 public:
  DShowDriver() : m_eventWindow([this] { DeliverEvents(); }, [this] { events().OnTick(); }) {}
  ~DShowDriver() override { FinishWork(); }

  bool Init() override {
    if (!m_apartment.Enter() || !m_eventWindow.Create()) return false;
    if (!m_workerInApartment) {
      // The worker renders files in the multithreaded apartment, for as long as it runs.
      m_worker.Post([] { CoInitializeEx(nullptr, COINIT_MULTITHREADED); });
      m_workerInApartment = true;
    }
    return true;
  }

  // Takes effect for the graphs built from now on.
  void SetVideoWindow(HWND video) override {
    m_video = reinterpret_cast<HWND>(video ? fw::GetNativeWindowId(video) : 0);
  }

  std::unique_ptr<ClipSurface> MakeSurface() override {
    if (!Init()) return nullptr;
    auto surface = std::make_unique<GraphSurface>(*this);
    m_live.push_back(surface.get());
    return surface;
  }

  std::size_t MaxSurfaces() const override { return kMaxGraphs; }
  std::chrono::milliseconds SwitchQuiet() const override { return kSwitchQuiet; }

  void DeliverEvents() override {
    for (auto& result : m_inbox.TakeAll()) result();
    for (GraphSurface* surface : std::vector<GraphSurface*>(m_live)) {
      if (IsLive(surface)) surface->TakeEvents();
    }
  }

  void Close() override {
    FinishWork();
    m_inbox.TakeAll();
    m_eventWindow.SetFrameTimer(false);
    m_running = 0;
  }

  // For the surfaces.
  HWND video() const { return m_video; }
  HWND eventWindow() const { return m_eventWindow.hwnd(); }
  void Forget(GraphSurface* surface) { std::erase(m_live, surface); }
  bool IsLive(GraphSurface* surface) const {
    return std::find(m_live.begin(), m_live.end(), surface) != m_live.end();
  }
  void Report(GraphSurface& surface, SurfaceEvent event) {
    if (IsLive(&surface)) events().OnSurfaceEvent(surface, event);
  }
  // Runs the job on the worker; its result then runs on the UI thread, if the surface is
  // still there.
  void OnWorker(GraphSurface& surface, std::function<std::function<void()>()> job) {
    m_worker.Post([this, &surface, job = std::move(job)] {
      std::function<void()> result = job();
      m_inbox.Add([this, &surface, result = std::move(result)] {
        if (IsLive(&surface)) result();
      });
      m_eventWindow.Wake();
    });
  }
  // A result that waits for the next turn of the loop (never within the call).
  void Later(GraphSurface& surface, std::function<void()> result) {
    m_inbox.Add([this, &surface, result = std::move(result)] {
      if (IsLive(&surface)) result();
    });
    m_eventWindow.Wake();
  }
  // Waits for the worker, answering meanwhile what other threads send to this thread's
  // windows: rendering a file connects the Video Renderer, whose window is this thread's,
  // and the worker would otherwise wait on a thread that waits on it.
  void FinishWork() {
    while (!m_worker.Idle()) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  void CountRunning(int change) {
    m_running += change;
    m_eventWindow.SetFrameTimer(m_running > 0);
  }
  // Files that could not be rendered, as they were then: not built again until changed.
  bool KnownBad(const std::wstring& path, const FileStamp& stamp) const {
    return std::find(m_bad.begin(), m_bad.end(), std::pair(path, stamp)) != m_bad.end();
  }
  void NoteBad(const std::wstring& path, const FileStamp& stamp) {
    if (!KnownBad(path, stamp)) m_bad.emplace_back(path, stamp);
  }

 private:
  HWND m_video = nullptr;
  std::vector<GraphSurface*> m_live;
  std::vector<std::pair<std::wstring, FileStamp>> m_bad;
  int m_running = 0;
  bool m_workerInApartment = false;
  ResultInbox m_inbox;
  // Declared in the order of need: COM outlives the event window, which outlives the worker.
  ComApartment m_apartment;
  GraphEventWindow m_eventWindow;
  BackgroundWorker m_worker;
};

GraphSurface::~GraphSurface() {
  // The worker may be rendering into the graph: it finishes first.
  if (m_rendering) m_driver.FinishWork();
  SetRunning(false);
  m_driver.Forget(this);
}

void GraphSurface::SetRunning(bool running) {
  if (running == m_running) return;
  m_running = running;
  m_driver.CountRunning(running ? 1 : -1);
}

void GraphSurface::Open(const std::wstring& path) {
  m_path = path;
  const std::uint64_t generation = ++m_generation;
  m_driver.OnWorker(*this, [this, generation, path] {
    std::optional<FileStamp> stamp = LocalFileStamp(path.c_str());
    return [this, generation, stamp] { OnLookedAt(generation, stamp, false); };
  });
}

void GraphSurface::Rewind() {
  SetRunning(false);
  // The kept graph plays what its file held when it was built: a file replaced, changed or
  // deleted since fails, and is opened afresh next time.
  const std::uint64_t generation = ++m_generation;
  m_driver.OnWorker(*this, [this, generation, path = m_path] {
    std::optional<FileStamp> stamp = LocalFileStamp(path.c_str());
    return [this, generation, stamp] { OnLookedAt(generation, stamp, true); };
  });
}

void GraphSurface::OnLookedAt(std::uint64_t generation, const std::optional<FileStamp>& stamp,
                              bool rewind) {
  if (generation != m_generation) return;
  if (rewind) {
    if (!m_built || stamp != m_stamp) {
      m_driver.Report(*this, SurfaceEvent::kFailed);
      return;
    }
    // What the graph had queued was about its last play.
    m_graph.DiscardEvents();
    m_graph.Rewind();
    m_driver.Report(*this, SurfaceEvent::kReady);
    return;
  }
  if (!stamp || m_built || m_driver.KnownBad(m_path, *stamp) || !m_graph.Create()) {
    m_driver.Report(*this, SurfaceEvent::kFailed);
    return;
  }
  m_stamp = *stamp;
  if (m_driver.video() && !m_window.Create(m_driver.video())) {
    m_driver.Report(*this, SurfaceEvent::kFailed);
    return;
  }
  m_rendering = true;
  m_driver.OnWorker(*this, [this, generation, path = m_path] {
    const bool rendered = m_graph.Render(path.c_str());
    return [this, generation, rendered] { OnRendered(generation, rendered); };
  });
}

void GraphSurface::OnRendered(std::uint64_t generation, bool rendered) {
  m_rendering = false;
  if (generation != m_generation) return;
  if (!rendered || !m_graph.Attach(m_window.hwnd(), m_driver.eventWindow(),
                                   GraphEventWindow::kGraphEventMessage)) {
    m_driver.NoteBad(m_path, m_stamp);
    m_driver.Report(*this, SurfaceEvent::kFailed);
    return;
  }
  m_built = true;
  m_graph.SetVolume(kSilent);
  m_graph.Rewind();
  m_window.Hide();
  m_driver.Report(*this, SurfaceEvent::kReady);
}

void GraphSurface::Run() {
  if (!m_built) return;
  m_graph.Run();
  SetRunning(true);
}

void GraphSurface::Restart() {
  if (!m_built) return;
  m_graph.DiscardEvents();
  m_graph.SeekTo(0.0, true);
  SetRunning(true);
}

void GraphSurface::SeekBy(double seconds, bool run) {
  if (!m_built) return;
  m_graph.SeekTo(m_graph.Position() + seconds, run);
  SetRunning(run);
}

void GraphSurface::ShowOnTop() {
  if (m_window.ShowOnTop()) m_graph.FitVideo();
  m_graph.DrawHeldPicture();
}

void GraphSurface::TakeEvents() {
  if (!m_built) return;
  long code = 0;
  while (m_graph.NextEvent(&code)) {
    if (code == EC_COMPLETE && m_running) {
      SetRunning(false);
      m_driver.Report(*this, SurfaceEvent::kEnded);
    } else if (IsFailure(code)) {
      SetRunning(false);
      m_graph.Stop();
      m_driver.NoteBad(m_path, m_stamp);
      m_driver.Report(*this, SurfaceEvent::kFailed);
      return;
    }
  }
}

}  // namespace

std::unique_ptr<PlayerBackend> CreatePlayerBackend() {
  return std::make_unique<PlayerCore>(std::make_unique<DShowDriver>());
}

}  // namespace playback::detail
