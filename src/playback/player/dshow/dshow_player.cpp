// DirectShow backend of CAVPlayer (Windows): a new filter graph for every file, drawn by the
// plain Video Renderer into the video window; graph events reach the UI thread through a
// message-only window, and the graph's completion becomes WM_PLAYER_NOTIFY.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <dshow.h>

#include "com_apartment.h"
#include "filter_graph.h"
#include "framework/messages.h"
#include "framework/native_window.h"
#include "graph_event_window.h"
#include "playback_status.h"
#include "player_backend.h"
#include "volume_scale.h"

namespace playback::detail {
namespace {

class DShowPlayer final : public PlayerBackend {
 public:
  DShowPlayer() : m_eventWindow([this] { TakeGraphEvents(); }) {}

  bool Init() override { return m_apartment.Enter() && m_eventWindow.Create(); }

  // Takes effect with the next file: each graph is given its windows when it is built.
  void SetHWND(HWND video, HWND notify) override {
    m_video = video;
    m_notify = notify;
  }

  bool OpenFile(const wchar_t* path, int play) override {
    if (!path || !*path) return false;
    m_path = path;
    return Load(play != 0);
  }

  void Play() override {
    switch (m_status.phase) {
      case Phase::kIdle:
        return;
      case Phase::kError:
        Load(true);
        return;
      case Phase::kStopped:
      case Phase::kEnded:
        TakeGraphEvents();
        m_graph->SeekTo(0.0, true);
        m_status.phase = Phase::kPlaying;
        break;
      case Phase::kOpening:
      case Phase::kPlaying:
        m_graph->Run();
        break;
    }
    m_status.paused = false;
  }

  void Pause() override {
    if (!m_status.HasFile()) return;
    m_graph->Pause();
    m_status.paused = true;
  }

  void Stop() override {
    if (!m_status.HasFile()) return;
    m_graph->Stop();
    m_status = {Phase::kStopped, false};
  }

  PLAY_STATE GetPlayState() const override { return m_status.State(); }

  double GetPosition() const override { return m_status.HasFile() ? m_graph->Position() : 0.0; }

 protected:
  void SeekBy(double seconds) override {
    if (!m_status.HasFile()) return;
    // A completion already queued is the end it was, before the position moves.
    TakeGraphEvents();
    if (m_status.phase == Phase::kEnded && seconds > 0) return;
    m_graph->SeekTo(m_graph->Position() + seconds, !m_status.paused);
    // Back from the end the file plays on, and its next end is a new one.
    if (m_status.phase == Phase::kEnded) m_status.phase = Phase::kPlaying;
  }

  void ApplyAudio(const AudioLevel& level) override {
    if (m_graph) m_graph->SetVolume(ToDirectShowVolume(level.audible()));
  }

 private:
  // Replaces whatever is open with m_path: the old graph is torn down first.
  bool Load(bool play) {
    m_graph.reset();
    if (!Init()) return Fail();
    const HWND owner = m_video ? reinterpret_cast<HWND>(fw::GetNativeWindowId(m_video)) : nullptr;
    m_graph.emplace();
    if (!m_graph->Open(m_path.c_str(), owner, m_eventWindow.hwnd(),
                       GraphEventWindow::kGraphEventMessage)) {
      return Fail();
    }
    m_graph->SetVolume(ToDirectShowVolume(audio().audible()));
    if (play) {
      m_graph->Run();
    } else {
      m_graph->Pause();
    }
    m_status = {Phase::kPlaying, !play};
    return true;
  }

  bool Fail() {
    m_graph.reset();
    m_status = {Phase::kError, false};
    return false;
  }

  // UI thread: every event the graph has queued.
  void TakeGraphEvents() {
    long code = 0;
    while (m_graph && m_graph->NextEvent(&code)) {
      if (code == EC_COMPLETE) {
        Ended();
      } else if (code == EC_ERRORABORT || code == EC_USERABORT) {
        m_graph->Stop();
        m_status = {Phase::kError, false};
      }
    }
  }

  void Ended() {
    if (m_status.phase != Phase::kPlaying) return;
    m_status.phase = Phase::kEnded;
    fw::PostMessageTo(m_notify, WM_PLAYER_NOTIFY, PN_END_OF_MEDIA, CurrentClip());
  }

  HWND m_video = nullptr;
  HWND m_notify = nullptr;
  std::wstring m_path;
  PlaybackStatus m_status;
  // Declared in the order of need: COM outlives the event window, which outlives the graph.
  ComApartment m_apartment;
  GraphEventWindow m_eventWindow;
  std::optional<FilterGraph> m_graph;
};

}  // namespace

std::unique_ptr<PlayerBackend> CreatePlayerBackend() { return std::make_unique<DShowPlayer>(); }

}  // namespace playback::detail
