// mpv backend of CAVPlayer (Linux). A few libmpv cores, each drawing into its own X child
// of the video window (or headless, with no video or audio output, when the window has no
// native id, as with the null window backend in tests): one plays the current clip, the
// others hold the clips named by Cue, opened and paused on their first picture, silent, their
// windows beneath the current one. Opening a cued clip raises its window and runs it; the old
// clip's core lets its file go and waits for the next cue. libmpv's wakeups reach the UI thread as
// a message to a hidden window of the window layer, where the cores' events are drained; only the
// current clip's events become WM_PLAYER_NOTIFY.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "framework/messages.h"
#include "framework/native_window.h"
#include "local_media_path.h"
#include "mpv_core.h"
#include "mpv_event_window.h"
#include "playback_status.h"
#include "player_backend.h"
#include "x_video_surface.h"

namespace playback::detail {
namespace {

// The current clip and two cued ones: the next standby clip and the sensor clip.
constexpr std::size_t kMaxCores = 3;

// One core, the window it draws into and what it is used for.
struct Slot {
  enum class Use { kFree, kCued, kCurrent, kLeaving };

  XVideoSurface surface;  // declared first: the core ends before its window goes
  std::unique_ptr<MpvCore> core;
  Use use = Use::kFree;
  std::wstring cueName;    // the path as Cue named it
  std::string path;        // the local file it holds (UTF-8, absolute)
  bool loaded = false;     // its file is open
  bool pictureUp = false;  // its first picture is drawn
};

class MpvPlayer final : public PlayerBackend {
 public:
  MpvPlayer() : m_events([this] { DrainEvents(); }, [this] { OnTick(); }) {}
  ~MpvPlayer() override { m_slots.clear(); }

  bool Init() override { return m_events.Make(); }

  void SetHWND(HWND video, HWND notify) override {
    m_events.Make();
    m_notify = notify;
    const std::uintptr_t window = video ? fw::GetNativeWindowId(video) : 0;
    // The output window is fixed when a core starts: another window needs new cores.
    if (window != m_parent || m_slots.empty()) {
      m_slots.clear();
      m_current = nullptr;
      m_leaving = nullptr;
      if (m_status.phase != Phase::kIdle) m_status = {Phase::kStopped, false};
      m_parent = window;
      if (m_parent != 0 && !m_display) m_display = OpenSurfaceConnection();
      // The cores' windows follow the video window's size, which the window layer may
      // set later than now.
      if (m_parent != 0 && m_display) WatchSize(m_display.get(), m_parent);
    }
    // The first core starts now, and its video output with it, before any file needs it.
    CurrentSlot();
  }

  void Close() override {
    // The cores end and their windows go while the video window is still there: a core
    // whose window vanished under it can end the process.
    m_slots.clear();
    m_current = nullptr;
    m_leaving = nullptr;
    m_wanted.clear();
    m_parent = 0;
    m_notify = nullptr;
    m_presenting = false;
    m_status = {};
  }

  bool OpenFile(const wchar_t* path, int play) override {
    m_presenting = true;
    FinishSwitch();
    m_path.clear();  // Play after a failed open tries nothing older
    if (path == nullptr || *path == L'\0') return Fail();
    if (Slot* cued = CuedSlot(path)) {
      SwitchTo(*cued, play != 0);
      FillCues();
      return true;
    }
    const std::optional<std::string> local = LocalMediaPath(path);
    if (!local) return Fail();
    m_path = *local;
    return Load(play != 0);
  }

  void Cue(const std::vector<std::wstring>& paths) override {
    m_wanted.clear();
    for (const std::wstring& path : paths) {
      if (m_wanted.size() == kMaxCores - 1) break;
      if (!path.empty() && !IsWanted(path)) m_wanted.push_back(path);
    }
    // Clips no longer named are let go first: their cores take the new ones.
    for (auto& slot : m_slots) {
      if (slot->use == Slot::Use::kCued && !IsWanted(slot->cueName)) Release(*slot);
    }
    FillCues();
  }

  void Play() override {
    switch (m_status.phase) {
      case Phase::kIdle:
        return;
      case Phase::kStopped:
      case Phase::kError:
        Load(true);
        return;
      case Phase::kEnded:
        // Ended files stay open on their last picture: start again from the beginning.
        m_status.phase = Phase::kPlaying;
        m_current->core->SeekToStart();
        break;
      case Phase::kOpening:
      case Phase::kPlaying:
        break;
    }
    m_status.paused = false;
    m_current->core->SetPaused(false);
  }

  void Pause() override {
    if (!m_status.HasFile()) return;
    m_status.paused = true;
    m_current->core->SetPaused(true);
  }

  void Stop() override {
    FinishSwitch();
    if (m_status.phase == Phase::kIdle) return;
    // The core keeps its video output, black, for the next file.
    if (m_current != nullptr) m_current->core->Unload();
    m_status = {Phase::kStopped, false};
    FillCues();
  }

  PLAY_STATE GetPlayState() const override { return m_status.State(); }

  double GetPosition() const override {
    return m_status.HasFile() ? m_current->core->Position() : 0.0;
  }

 protected:
  void SeekBy(double seconds) override {
    if (m_status.phase != Phase::kPlaying && m_status.phase != Phase::kEnded) return;
    // Back from the end the file plays on, and its next end is a new one.
    if (seconds < 0 && m_status.phase == Phase::kEnded) m_status.phase = Phase::kPlaying;
    m_current->core->SeekRelative(seconds);
  }

  void ApplyAudio(const AudioLevel& level) override {
    // Cued cores stay silent; each takes the level when its clip becomes current.
    if (m_current != nullptr) m_current->core->SetAudio(level.volume(), level.muted());
  }

 private:
  // The core of the current clip, started when there is none yet; null when libmpv fails.
  Slot* CurrentSlot() {
    if (m_current != nullptr) return m_current;
    Slot* slot = FreeSlot();
    if (slot == nullptr) return nullptr;
    slot->use = Slot::Use::kCurrent;
    slot->surface.FitToParent();
    slot->surface.ShowOnTop();
    slot->core->SetAudio(audio().volume(), audio().muted());
    m_current = slot;
    return slot;
  }

  // A core holding nothing, started if the pool has room; null when none can be had.
  Slot* FreeSlot() {
    for (auto& slot : m_slots) {
      if (slot->use == Slot::Use::kFree) return slot.get();
    }
    if (m_slots.size() == kMaxCores) return nullptr;
    auto slot = std::make_unique<Slot>();
    if (m_parent != 0 && m_display) slot->surface = XVideoSurface(m_display.get(), m_parent);
    // Without a connection of our own the cores share the video window itself.
    const std::uintptr_t output = slot->surface.id() != 0 ? slot->surface.id() : m_parent;
    slot->core = MpvCore::Start(output, m_events);
    if (!slot->core) return nullptr;
    m_slots.push_back(std::move(slot));
    return m_slots.back().get();
  }

  Slot* CuedSlot(const wchar_t* path) {
    for (auto& slot : m_slots) {
      if (slot->use == Slot::Use::kCued && slot->cueName == path) return slot.get();
    }
    return nullptr;
  }

  bool IsWanted(const std::wstring& path) const {
    return std::find(m_wanted.begin(), m_wanted.end(), path) != m_wanted.end();
  }

  // Each named clip not held yet goes into a free core. A name waits while every core is
  // in use (a switch whose new picture is not up keeps the old core) and is filled when
  // one is let go.
  void FillCues() {
    if (!CanPrepare()) return;
    for (const std::wstring& name : m_wanted) {
      if (CuedSlot(name.c_str()) != nullptr) continue;
      // A file that cannot be opened is not cued: opening it fails the ordinary way.
      const std::optional<std::string> local = LocalMediaPath(name.c_str());
      if (!local) continue;
      Slot* slot = FreeSlot();
      if (slot == nullptr) return;
      slot->surface.FitToParent();
      slot->surface.ShowBeneath();
      slot->core->SetAudio(audio().volume(), true);
      if (!slot->core->Load(*local, true)) continue;
      slot->use = Slot::Use::kCued;
      slot->cueName = name;
      slot->path = *local;
      slot->loaded = false;
      slot->pictureUp = false;
    }
  }

  // Cores for cues start only once the current clip has drawn its first picture in a video
  // window that is on screen: cores started while a clip was being set up in a window not
  // shown yet (a presentation started before its dialog shows) broke libmpv's X connection.
  // Until then the names wait, and the tick fills them.
  bool CanPrepare() {
    if (!m_presenting) return false;
    if (m_parent == 0 || !m_display) return true;
    if (m_current == nullptr || !m_current->pictureUp) return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_display.get(), m_parent, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }

  // UI thread, every tick: the cores' windows follow the video window, and names that wait
  // for a core or for the window to show are filled.
  void OnTick() {
    FollowVideoWindow();
    for (const std::wstring& name : m_wanted) {
      if (CuedSlot(name.c_str()) == nullptr) {
        FillCues();
        return;
      }
    }
  }

  // A name given up: it became the current clip, or its file failed in its core.
  void Unwant(const std::wstring& path) { std::erase(m_wanted, path); }

  void Release(Slot& slot) {
    m_coreLetGo = true;
    slot.core->Unload();
    slot.surface.Hide();
    slot.use = Slot::Use::kFree;
    slot.cueName.clear();
    slot.path.clear();
    slot.loaded = false;
    slot.pictureUp = false;
  }

  // The cued clip becomes current: it sounds and runs, and its window goes on top with its
  // first picture; then the old clip's window goes and its core lets the file go. A clip
  // whose first picture is not drawn yet goes on top once it is: until then the old clip
  // stays on screen, still and silent.
  void SwitchTo(Slot& next, bool play) {
    FollowVideoWindow();
    next.core->SetAudio(audio().volume(), audio().muted());
    next.core->SetPaused(!play);
    if (m_current != nullptr) {
      m_leaving = m_current;
      m_leaving->use = Slot::Use::kLeaving;
      m_leaving->core->SetPaused(true);
      m_leaving->core->SetAudio(audio().volume(), true);
    }
    next.use = Slot::Use::kCurrent;
    Unwant(next.cueName);
    next.cueName.clear();
    m_current = &next;
    m_path = next.path;
    m_status = {next.loaded ? Phase::kPlaying : Phase::kOpening, !play};
    if (next.pictureUp) FinishSwitch();
  }

  // The current clip's window on top, and the clip it replaced let go.
  void FinishSwitch() {
    if (m_leaving == nullptr) return;
    m_current->surface.ShowOnTop();
    Release(*m_leaving);
    m_leaving = nullptr;
  }

  // UI thread, on a tick: the cores' windows take the video window's new size.
  void FollowVideoWindow() {
    if (!m_display || m_parent == 0 || !SizeChanged(m_display.get(), m_parent)) return;
    for (auto& slot : m_slots) slot->surface.FitToParent();
  }

  // Replaces whatever the current core holds with m_path.
  bool Load(bool play) {
    Slot* slot = CurrentSlot();
    if (slot == nullptr || m_path.empty()) return Fail();
    slot->loaded = false;
    slot->pictureUp = false;
    slot->path = m_path;
    slot->surface.FitToParent();
    if (!slot->core->Load(m_path, !play)) return Fail();
    m_status = {Phase::kOpening, !play};
    return true;
  }

  // A file that cannot be opened leaves nothing open.
  bool Fail() {
    if (m_current != nullptr && m_status.HasFile()) m_current->core->Unload();
    PlayFailed();
    return false;
  }

  void PlayFailed() {
    m_status = {Phase::kError, false};
    // Once for each clip, however often Play tries it again.
    if (m_failedClip == CurrentClip()) return;
    m_failedClip = CurrentClip();
    fw::PostMessageTo(m_notify, WM_PLAYER_NOTIFY, PN_PLAY_FAILED, CurrentClip());
  }

  // UI thread, after a wakeup: every event the cores have queued.
  void DrainEvents() {
    bool checkEnd = false;
    for (auto& slot : m_slots) {
      Slot& s = *slot;
      s.core->Drain([&](MpvCore::Event event) {
        if (s.use == Slot::Use::kCurrent) {
          checkEnd = OnCurrentEvent(s, event) || checkEnd;
        } else if (s.use == Slot::Use::kCued) {
          OnCuedEvent(s, event);
        }
      });
    }
    if (checkEnd) CheckEnd();
    // After the loop over the cores, which a core started here would upset.
    if (m_coreLetGo) FillCues();
    m_coreLetGo = false;
  }

  // Returns whether the clip may now be at its end.
  bool OnCurrentEvent(Slot& slot, MpvCore::Event event) {
    switch (event) {
      case MpvCore::Event::kLoaded:
        slot.loaded = true;
        if (m_status.phase == Phase::kOpening) m_status.phase = Phase::kPlaying;
        return true;
      case MpvCore::Event::kEofChanged:
        return true;
      case MpvCore::Event::kFailed:
        FinishSwitch();
        if (m_status.HasFile()) PlayFailed();
        return false;
      case MpvCore::Event::kEnded:
        // Only without keep-open taking hold (it normally does): the file is gone, but it
        // did play to its end.
        Ended();
        return false;
      case MpvCore::Event::kPictureUp:
        slot.pictureUp = true;
        FinishSwitch();
        return false;
    }
    return false;
  }

  // A cued clip never makes a notice: it is only ready, or it failed and its core is free.
  void OnCuedEvent(Slot& slot, MpvCore::Event event) {
    if (event == MpvCore::Event::kLoaded) slot.loaded = true;
    if (event == MpvCore::Event::kPictureUp) slot.pictureUp = true;
    if (event == MpvCore::Event::kFailed) {
      Unwant(slot.cueName);
      Release(slot);
    }
  }

  // Whether the current clip is at its end, asked of its core.
  void CheckEnd() {
    if (m_current == nullptr) return;
    if (m_current->core->AtEnd()) {
      Ended();
    } else if (m_status.phase == Phase::kEnded) {
      m_status.phase = Phase::kPlaying;
    }
  }

  void Ended() {
    if (m_status.phase != Phase::kOpening && m_status.phase != Phase::kPlaying) return;
    m_status.phase = Phase::kEnded;
    fw::PostMessageTo(m_notify, WM_PLAYER_NOTIFY, PN_END_OF_MEDIA, CurrentClip());
  }

  XDisplayHandle m_display;  // our X connection for the cores' windows
  MpvEventWindow m_events;
  std::vector<std::wstring> m_wanted;          // the clips Cue named, not yet current
  bool m_coreLetGo = false;                    // a core was freed since the last drain
  std::vector<std::unique_ptr<Slot>> m_slots;  // declared last: the cores end first
  Slot* m_current = nullptr;                   // the core of the current clip
  Slot* m_leaving = nullptr;                   // the clip replaced by a cued one not yet on screen
  HWND m_notify = nullptr;
  std::uintptr_t m_parent = 0;  // the video window's X window, 0 for none
  bool m_presenting = false;    // a file was opened: the video window is on screen
  std::string m_path;           // UTF-8, the file opened last
  PlaybackStatus m_status;
  LPARAM m_failedClip = -1;  // the clip PN_PLAY_FAILED was posted for last
};

}  // namespace

std::unique_ptr<PlayerBackend> CreatePlayerBackend() { return std::make_unique<MpvPlayer>(); }

}  // namespace playback::detail
