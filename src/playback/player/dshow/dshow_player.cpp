// DirectShow backend of CAVPlayer (Windows). Each clip has its own filter graph, drawn by
// the plain Video Renderer into the clip's own child of the video window, and kept in a
// pool for reuse (graph_pool.h). Cued clips are prepared one per message-loop turn: built
// or rewound, paused on their first picture, silent, their window hidden. Opening one only
// raises its window and runs it; the clip before is silenced at once and stopped on the
// next turn. Graph events reach the UI thread through a message-only window; the current
// graph's completion becomes PN_END_OF_MEDIA and its failure PN_PLAY_FAILED, other graphs'
// events never make a notice.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <dshow.h>

#include "com_apartment.h"
#include "filter_graph.h"
#include "framework/messages.h"
#include "framework/native_window.h"
#include "graph_event_window.h"
#include "graph_pool.h"
#include "local_file.h"
#include "playback_status.h"
#include "player_backend.h"
#include "volume_scale.h"

namespace playback::detail {
namespace {

constexpr long kSilent = -10000;
// After a switch, how long preparing other clips waits (the new picture goes first).
constexpr UINT kSwitchQuietMs = 100;

bool IsFailure(long code) {
  return code == EC_ERRORABORT || code == EC_ERRORABORTEX || code == EC_USERABORT ||
         code == EC_STREAM_ERROR_STOPPED;
}

bool Contains(const std::vector<std::wstring>& paths, const std::wstring& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

class DShowPlayer final : public PlayerBackend {
 public:
  DShowPlayer() : m_eventWindow([this] { TakeGraphEvents(); }, [this] { PrepareStep(); }) {}

  bool Init() override { return m_apartment.Enter() && m_eventWindow.Create(); }

  // Takes effect for the graphs built from now on.
  void SetHWND(HWND video, HWND notify) override {
    m_video = video;
    m_notify = notify;
  }

  void Close() override {
    // The graphs go while their windows, children of the video window, still exist.
    m_current = nullptr;
    m_pool.Clear();
    m_wanted.clear();
    m_failedCues.clear();
    m_status = {};
    UpdateFrameTimer();
    m_video = nullptr;
    m_notify = nullptr;
  }

  bool OpenFile(const wchar_t* path, int play) override {
    m_path = path ? path : L"";
    // Used now: prepared again only when named again.
    std::erase(m_wanted, m_path);
    return Load(play != 0);
  }

  void Cue(const std::vector<std::wstring>& paths) override {
    m_wanted.clear();
    for (const std::wstring& path : paths) {
      if (!path.empty() && !Contains(m_wanted, path)) m_wanted.push_back(path);
    }
    // A file that could not be prepared is tried again only once it was let go.
    std::erase_if(m_failedCues,
                  [&](const std::wstring& path) { return !Contains(m_wanted, path); });
    for (const auto& graph : m_pool.graphs()) graph->cued = false;
    for (const std::wstring& path : m_wanted) {
      if (ClipGraph* graph = m_pool.Find(path, m_current)) graph->cued = true;
    }
    m_eventWindow.PostStep();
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
        m_current->graph.SeekTo(0.0, true);
        m_status.phase = Phase::kPlaying;
        break;
      case Phase::kOpening:
      case Phase::kPlaying:
        m_current->graph.Run();
        break;
    }
    m_status.paused = false;
    UpdateFrameTimer();
  }

  void Pause() override {
    if (!m_status.HasFile()) return;
    m_current->graph.Pause();
    m_status.paused = true;
    UpdateFrameTimer();
  }

  void Stop() override {
    if (!m_status.HasFile()) return;
    m_current->graph.Stop();
    m_status = {Phase::kStopped, false};
    UpdateFrameTimer();
  }

  PLAY_STATE GetPlayState() const override { return m_status.State(); }

  long long FramesDrawn() const override {
    return m_status.HasFile() && m_current ? m_current->graph.FramesDrawn() : 0;
  }

  int CuesReady() const override {
    int count = 0;
    for (const auto& graph : m_pool.graphs())
      count += graph->cued && graph->graph.AtStart() ? 1 : 0;
    return count;
  }

  double GetPosition() const override {
    return m_status.HasFile() ? m_current->graph.Position() : 0.0;
  }

 protected:
  void SeekBy(double seconds) override {
    if (!m_status.HasFile()) return;
    // A completion already queued is the end it was, before the position moves.
    TakeGraphEvents();
    if (m_status.phase == Phase::kEnded && seconds > 0) return;
    FilterGraph& graph = m_current->graph;
    graph.SeekTo(graph.Position() + seconds, !m_status.paused);
    // Back from the end the file plays on, and its next end is a new one.
    if (m_status.phase == Phase::kEnded) m_status.phase = Phase::kPlaying;
    UpdateFrameTimer();
  }

  void ApplyAudio(const AudioLevel& level) override {
    if (m_current) m_current->graph.SetVolume(ToDirectShowVolume(level.audible()));
  }

 private:
  // Makes m_path the current clip: its prepared graph when there is one, else its graph is
  // built now.
  bool Load(bool play) {
    if (m_path.empty() || !Init()) return Fail();
    DropChangedGraphs(m_path);
    ClipGraph* next = m_pool.Find(m_path, m_current);
    // Opened again with nothing prepared: the same graph plays once more.
    if (!next && m_current && m_current->path == m_path && !m_current->failed) next = m_current;
    if (!next) next = Build(m_path);
    if (!next) return Fail();
    if (!next->graph.AtStart()) next->graph.Rewind();
    MakeCurrent(next, play);
    return true;
  }

  // The new clip's window goes on top and the clip runs; the clip before is silenced now,
  // and stopped and hidden on the next turn of the loop, under the new picture.
  void MakeCurrent(ClipGraph* next, bool play) {
    ClipGraph* previous = m_current;
    // What the clip before had queued was about it: never a notice of the new one.
    if (previous) previous->graph.DiscardEvents();
    next->cued = false;
    m_pool.Touch(next);
    next->graph.SetVolume(ToDirectShowVolume(audio().audible()));
    if (next->surface.ShowOnTop()) next->graph.FitVideo();
    next->graph.DrawHeldPicture();
    if (play) next->graph.Run();
    if (previous && previous != next) previous->graph.SetVolume(kSilent);
    m_current = next;
    m_status = {Phase::kPlaying, !play};
    UpdateFrameTimer();
    m_eventWindow.HoldSteps(kSwitchQuietMs);
    m_eventWindow.PostStep();
  }

  // A graph of the file, paused on its first picture, silent, its window hidden; null when
  // the file is not a local file or cannot be rendered.
  ClipGraph* Build(const std::wstring& path) {
    const std::optional<FileStamp> stamp = LocalFileStamp(path.c_str());
    // A file that could not be rendered is not built again until it changes: every graph
    // released keeps memory and a thread for good under Wine, and building takes the UI
    // thread's time, at every turn of a ring with a bad clip in it.
    if (!stamp || KnownBad(path, *stamp)) return nullptr;
    auto clip = std::make_unique<ClipGraph>();
    clip->path = path;
    clip->stamp = *stamp;
    HWND owner = nullptr;
    if (const auto video = reinterpret_cast<HWND>(fw::GetNativeWindowId(m_video))) {
      if (!clip->surface.Create(video)) return nullptr;
      owner = clip->surface.hwnd();
    }
    if (!clip->graph.Open(path.c_str(), owner, m_eventWindow.hwnd(),
                          GraphEventWindow::kGraphEventMessage)) {
      NoteBad(path, *stamp);
      return nullptr;
    }
    clip->graph.SetVolume(kSilent);
    clip->graph.Rewind();
    clip->surface.Hide();
    return m_pool.Add(std::move(clip));
  }

  // A kept graph plays what its file held when it was built: once the file is replaced,
  // changed or deleted, the graph is not used again.
  void DropChangedGraphs(const std::wstring& path) {
    const std::optional<FileStamp> stamp = LocalFileStamp(path.c_str());
    for (const auto& clip : m_pool.graphs()) {
      if (clip->path == path && clip->stamp != stamp) clip->failed = true;
    }
  }

  // The open file cannot be played: whatever played is stopped and hidden, and the
  // notify window told once.
  bool Fail() {
    if (m_current) {
      m_current->graph.Stop();
      m_current->surface.Hide();
      m_current = nullptr;
    }
    m_status = {Phase::kError, false};
    UpdateFrameTimer();
    // Once for each clip, however often Play tries it again.
    if (m_failedClip != CurrentClip()) {
      m_failedClip = CurrentClip();
      fw::PostMessageTo(m_notify, WM_PLAYER_NOTIFY, PN_PLAY_FAILED, CurrentClip());
    }
    return false;
  }

  // One unit of preparation per turn of the loop, so the playing picture never waits long:
  // graphs no longer wanted are stopped and hidden first (quick), then one cued file is
  // built or rewound, and another turn is asked for while any is left.
  void PrepareStep() {
    for (const auto& clip : m_pool.graphs()) {
      if (clip.get() == m_current || clip->cued) continue;
      if (!clip->graph.Stopped()) clip->graph.Stop();
      clip->surface.Hide();
    }
    m_pool.Trim(m_current);
    for (const std::wstring& path : m_wanted) {
      if (Contains(m_failedCues, path)) continue;
      DropChangedGraphs(path);
      ClipGraph* clip = m_pool.Find(path, m_current);
      if (clip && clip->graph.AtStart()) continue;
      if (clip) {
        clip->graph.Rewind();
        clip->surface.Hide();
      } else if (!(clip = Build(path))) {
        m_failedCues.push_back(path);
      }
      if (clip) clip->cued = true;
      m_eventWindow.PostStep();
      return;
    }
  }

  // UI thread: every event the graphs have queued. Only the current graph's make notices;
  // a prepared graph that failed is only marked, and its file opens afresh when asked for.
  void TakeGraphEvents() {
    for (const auto& clip : m_pool.graphs()) {
      long code = 0;
      while (clip->graph.NextEvent(&code)) {
        if (clip.get() != m_current) {
          if (IsFailure(code)) {
            clip->failed = true;
            NoteBad(clip->path, clip->stamp);
          }
        } else if (code == EC_COMPLETE) {
          Ended();
        } else if (IsFailure(code)) {
          FailedWhilePlaying();
        }
      }
    }
  }

  void Ended() {
    if (m_status.phase != Phase::kPlaying) return;
    m_status.phase = Phase::kEnded;
    UpdateFrameTimer();
    fw::PostMessageTo(m_notify, WM_PLAYER_NOTIFY, PN_END_OF_MEDIA, CurrentClip());
  }

  void FailedWhilePlaying() {
    if (!m_status.HasFile()) return;
    m_current->failed = true;
    NoteBad(m_current->path, m_current->stamp);
    m_current->graph.Stop();
    m_status = {Phase::kError, false};
    UpdateFrameTimer();
    fw::PostMessageTo(m_notify, WM_PLAYER_NOTIFY, PN_PLAY_FAILED, CurrentClip());
  }

  bool KnownBad(const std::wstring& path, const FileStamp& stamp) const {
    return std::find(m_bad.begin(), m_bad.end(), std::pair(path, stamp)) != m_bad.end();
  }
  void NoteBad(const std::wstring& path, const FileStamp& stamp) {
    if (!KnownBad(path, stamp)) m_bad.emplace_back(path, stamp);
  }

  void UpdateFrameTimer() {
    m_eventWindow.SetFrameTimer(m_current && m_status.phase == Phase::kPlaying && !m_status.paused);
  }

  HWND m_video = nullptr;
  HWND m_notify = nullptr;
  std::wstring m_path;
  PlaybackStatus m_status;
  std::vector<std::wstring> m_wanted;      // the files cued, in the order named
  std::vector<std::wstring> m_failedCues;  // cued files that could not be prepared
  // Files that could not be rendered, as they were then.
  std::vector<std::pair<std::wstring, FileStamp>> m_bad;
  // Declared in the order of need: COM outlives the event window, which outlives the graphs.
  ComApartment m_apartment;
  GraphEventWindow m_eventWindow;
  GraphPool m_pool;
  ClipGraph* m_current = nullptr;  // in m_pool; null when nothing is open
  LPARAM m_failedClip = -1;        // the clip PN_PLAY_FAILED was posted for last
};

}  // namespace

std::unique_ptr<PlayerBackend> CreatePlayerBackend() { return std::make_unique<DShowPlayer>(); }

}  // namespace playback::detail
