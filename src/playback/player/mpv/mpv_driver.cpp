// mpv driver of the player core (Linux). Each surface is a libmpv core drawing into an X
// child window of its own over the video window (or headless, with no video or audio output,
// when the window has no native id, as with the null window backend in tests). A surface is
// reused from clip to clip with loadfile. The cores are started one after the other on the
// player's worker thread as soon as the video window is named, before any clip needs them,
// and never while another core's output is starting. Files are looked at on the worker too: a
// path on a share that does not answer never holds the UI thread. libmpv's wakeups reach the
// UI thread as a message to a hidden window of the window layer, where the cores' events are
// drained.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <X11/Xlib.h>

#include "background_worker.h"
#include "clip_surface.h"
#include "framework/native_window.h"
#include "local_media_path.h"
#include "mpv_core.h"
#include "mpv_event_window.h"
#include "player_backend.h"
#include "player_core.h"
#include "x_video_surface.h"

namespace playback::detail {
namespace {

// The current clip and two cued ones: the next standby clip and the sensor clip.
constexpr std::size_t kMaxCores = 3;

class MpvDriver;

class MpvSurface final : public ClipSurface {
 public:
  MpvSurface(MpvDriver& driver, XVideoSurface window, std::unique_ptr<MpvCore> core)
      : m_driver(driver), m_window(std::move(window)), m_core(std::move(core)) {}
  ~MpvSurface() override;

  void Open(const std::wstring& path) override;
  bool Reusable() const override { return true; }
  void Rewind() override { m_core->Rewind(); }
  void Halt() override { m_core->SetPaused(true); }
  void Unload() override {
    ++m_generation;
    m_core->Unload();
  }
  void Run() override { m_core->SetPaused(false); }
  void Pause() override { m_core->SetPaused(true); }
  void Restart() override { m_core->Restart(); }
  void SeekBy(double seconds, bool run) override { m_core->SeekRelative(seconds, run); }
  void SetAudio(int volume, bool muted) override { m_core->SetAudio(volume, muted); }
  void ShowOnTop() override {
    m_window.FitToParent();
    m_window.ShowOnTop();
  }
  void Hide() override { m_window.Hide(); }
  double Position() const override { return m_core->Position(); }
  bool Usable() const override { return !m_core->Failed(); }
  long long FramesDrawn() const override;

  // UI thread: the file looked at on the worker (nullopt: it cannot be played).
  void OnLookedAt(std::uint64_t generation, const std::optional<std::string>& local);
  void Drain();
  void FitToParent() { m_window.FitToParent(); }
  std::uintptr_t WindowId() const { return m_window.id(); }
  void CountFrame() { ++m_frames; }

 private:
  MpvDriver& m_driver;
  XVideoSurface m_window;  // declared first: the core ends before its window goes
  std::unique_ptr<MpvCore> m_core;
  std::uint64_t m_generation = 0;  // of the Open asked for last
  bool m_failPending = false;      // the file looked at cannot be played: say so
  long long m_frames = 0;          // pictures drawn into the window since the file was opened
};

class MpvDriver final : public SurfaceDriver {
 public:
  MpvDriver() : m_events([this] { DeliverEvents(); }, [this] { OnTick(); }) {}
  ~MpvDriver() override { Close(); }

  bool Init() override { return m_events.Make(); }

  void SetVideoWindow(HWND video) override {
    m_events.Make();
    Close();
    m_parent = video ? fw::GetNativeWindowId(video) : 0;
    if (m_parent != 0) {
      m_display = OpenSurfaceConnection();
      m_damageType = DamageNoticeType(m_display.get());
      // The cores' windows follow the video window's size, which the window layer may
      // set later than now.
      if (m_display) WatchSize(m_display.get(), m_parent);
    }
    // Every core starts now, one after the other, before any file needs it.
    for (std::size_t i = 0; i < kMaxCores; ++i) m_spare.push_back(StartSurface());
  }

  std::unique_ptr<ClipSurface> MakeSurface() override {
    std::unique_ptr<MpvSurface> surface;
    if (!m_spare.empty()) {
      surface = std::move(m_spare.front());
      m_spare.erase(m_spare.begin());
    } else {
      surface = StartSurface();
    }
    m_live.push_back(surface.get());
    return surface;
  }

  std::size_t MaxSurfaces() const override { return kMaxCores; }

  void DeliverEvents() override {
    for (auto& result : m_inbox.TakeAll()) result();
    for (auto& spare : m_spare) spare->Drain();
    for (MpvSurface* surface : std::vector<MpvSurface*>(m_live)) {
      if (IsLive(surface)) surface->Drain();
    }
  }

  void Close() override {
    m_spare.clear();
    m_worker.Finish();
    m_inbox.TakeAll();
    m_parent = 0;
    m_display.reset();
    m_damageType = -1;
  }

  // Takes what the server told our connection: the video window's new size, and the pictures
  // drawn into each surface's window. -1 from a surface: the server cannot count them.
  void ReadServerEvents() {
    if (!m_display || m_parent == 0) return;
    const SurfaceNews news =
        ReadSurfaceEvents(m_display.get(), m_parent, m_damageType, [this](::Window window) {
          for (MpvSurface* surface : m_live) {
            if (surface->WindowId() == window) surface->CountFrame();
          }
        });
    if (news.sizeChanged) {
      for (MpvSurface* surface : m_live) surface->FitToParent();
      for (auto& spare : m_spare) spare->FitToParent();
    }
  }
  bool CountsFrames() const { return m_damageType >= 0; }

  // For the surfaces.
  void Forget(MpvSurface* surface) { std::erase(m_live, surface); }
  bool IsLive(MpvSurface* surface) const {
    return std::find(m_live.begin(), m_live.end(), surface) != m_live.end();
  }
  void Report(MpvSurface& surface, SurfaceEvent event) {
    if (IsLive(&surface)) events().OnSurfaceEvent(surface, event);
  }
  // Looks at the file on the worker; the answer comes to the surface on the UI thread.
  void LookAt(MpvSurface& surface, std::uint64_t generation, const std::wstring& path) {
    m_worker.Post([this, &surface, generation, path] {
      std::optional<std::string> local = LocalMediaPath(path.c_str());
      m_inbox.Add([this, &surface, generation, local = std::move(local)] {
        if (IsLive(&surface)) surface.OnLookedAt(generation, local);
      });
      m_events.Wake();
    });
  }

 private:
  std::unique_ptr<MpvSurface> StartSurface() {
    XVideoSurface window;
    if (m_parent != 0 && m_display) window = XVideoSurface(m_display.get(), m_parent, m_damageType);
    // Without a connection of our own the cores share the video window itself.
    const std::uintptr_t output = window.id() != 0 ? window.id() : m_parent;
    auto core = std::make_unique<MpvCore>(output, m_events, m_worker);
    return std::make_unique<MpvSurface>(*this, std::move(window), std::move(core));
  }

  void OnTick() {
    ReadServerEvents();
    events().OnTick();
  }

  XDisplayHandle m_display;  // our X connection for the cores' windows
  int m_damageType = -1;     // the server's drawing notices on it, -1 when it has none
  MpvEventWindow m_events;
  ResultInbox m_inbox;
  std::uintptr_t m_parent = 0;                       // the video window's X window, 0 for none
  std::vector<MpvSurface*> m_live;                   // handed to the core, not destroyed
  std::vector<std::unique_ptr<MpvSurface>> m_spare;  // started, not handed out yet
  // Last: it ends (running what was posted) before the rest goes.
  BackgroundWorker m_worker;
};

MpvSurface::~MpvSurface() { m_driver.Forget(this); }

long long MpvSurface::FramesDrawn() const {
  if (m_window.id() == 0 || !m_driver.CountsFrames()) return -1;
  m_driver.ReadServerEvents();
  return m_frames;
}

void MpvSurface::Open(const std::wstring& path) {
  ++m_generation;
  m_frames = 0;
  m_core->Unload();
  m_driver.LookAt(*this, m_generation, path);
}

void MpvSurface::OnLookedAt(std::uint64_t generation, const std::optional<std::string>& local) {
  if (generation != m_generation) return;  // opened again or let go since
  if (!local) {
    m_driver.Report(*this, SurfaceEvent::kFailed);
    return;
  }
  // Mapped beneath the others: the clip draws its first picture into it, and the server
  // keeps that picture for the moment it is raised.
  m_window.FitToParent();
  m_window.ShowBeneath();
  m_core->Load(*local);
}

void MpvSurface::Drain() {
  m_core->Drain([this](MpvCore::Event event) {
    switch (event) {
      case MpvCore::Event::kStarted:
        // A core that could not start fails whatever waited for it.
        if (m_core->Failed()) m_driver.Report(*this, SurfaceEvent::kFailed);
        break;
      case MpvCore::Event::kReady:
        m_driver.Report(*this, SurfaceEvent::kReady);
        break;
      case MpvCore::Event::kEnded:
        m_driver.Report(*this, SurfaceEvent::kEnded);
        break;
      case MpvCore::Event::kFailed:
        m_driver.Report(*this, SurfaceEvent::kFailed);
        break;
    }
  });
}

}  // namespace

std::unique_ptr<PlayerBackend> CreatePlayerBackend() {
  return std::make_unique<PlayerCore>(std::make_unique<MpvDriver>());
}

}  // namespace playback::detail
