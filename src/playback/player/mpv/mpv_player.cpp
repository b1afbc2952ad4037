// mpv backend of CAVPlayer (Linux): libmpv draws into the video window's X window (mpv's
// "wid"), or plays headless (no video or audio output) when the window has no native id, as
// with the null window backend in tests. mpv's wakeups are posted to the notify window as
// WM_PLAYER_WAKEUP through the window layer; its handler calls OnWakeup on the UI thread,
// where mpv's events are drained and the end of a file becomes WM_PLAYER_NOTIFY.
#include <atomic>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <mpv/client.h>

#include "framework/messages.h"
#include "framework/native_window.h"
#include "mpv_handle.h"
#include "platform/utf8.h"
#include "playback_status.h"
#include "player_backend.h"

namespace playback::detail {
namespace {

constexpr std::uint64_t kEofReachedObserver = 1;
constexpr std::uint64_t kVideoOutputObserver = 2;

class MpvPlayer final : public PlayerBackend {
 public:
  MpvPlayer() = default;
  ~MpvPlayer() override { ShutDownCore(); }

  bool Init() override { return CreateCore(); }

  void SetHWND(HWND video, HWND notify) override {
    m_notify = notify;
    const std::uintptr_t window = video ? fw::GetNativeWindowId(video) : 0;
    // The output window is fixed when the core starts: another window needs a new core.
    if (m_started && window != m_window) ShutDownCore();
    m_window = window;
    StartCore();
    // A wakeup posted to a former notify window may never come back: post one here.
    m_wakeupPosted = false;
    if (m_started) PostWakeup();
  }

  void OnWakeup() override {
    // Cleared before draining: a wakeup during the drain posts again.
    m_wakeupPosted = false;
    DrainEvents();
  }

  bool OpenFile(const wchar_t* path, int play) override {
    if (!path || !*path) return false;
    m_path = platform::ToUtf8(path);
    return Load(play != 0);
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
        Command({"seek", "0", "absolute"});
        break;
      case Phase::kOpening:
      case Phase::kPlaying:
        break;
    }
    m_status.paused = false;
    SetFlag("pause", false);
  }

  void Pause() override {
    if (!m_status.HasFile()) return;
    m_status.paused = true;
    SetFlag("pause", true);
  }

  void Stop() override {
    if (m_status.phase == Phase::kIdle) return;
    Command({"stop"});
    m_entry = 0;
    m_status = {Phase::kStopped, false};
  }

  PLAY_STATE GetPlayState() const override { return m_status.State(); }

  double GetPosition() const override {
    double seconds = 0.0;
    if (!m_status.HasFile() ||
        mpv_get_property(m_core.get(), "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0) {
      return 0.0;
    }
    return seconds;
  }

 protected:
  void SeekBy(double seconds) override {
    if (m_status.phase != Phase::kPlaying && m_status.phase != Phase::kEnded) return;
    // Back from the end the file plays on, and its next end is a new one.
    if (seconds < 0 && m_status.phase == Phase::kEnded) m_status.phase = Phase::kPlaying;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
    Command({"seek", std::string(text, end), "relative"});
  }

  void ApplyAudio(const AudioLevel& level) override {
    if (!m_started) return;  // the options set when the core starts carry the level
    double volume = level.volume();
    mpv_set_property(m_core.get(), "volume", MPV_FORMAT_DOUBLE, &volume);
    SetFlag("mute", level.muted());
  }

 private:
  bool CreateCore() {
    if (m_core) return true;
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    m_core.reset(mpv_create());
    return m_core != nullptr;
  }

  bool StartCore() {
    if (m_started) return true;
    if (!CreateCore()) return false;
    Configure();
    if (mpv_initialize(m_core.get()) < 0) {
      m_core.reset();
      return false;
    }
    mpv_observe_property(m_core.get(), kEofReachedObserver, "eof-reached", MPV_FORMAT_FLAG);
    if (m_window != 0) {
      mpv_observe_property(m_core.get(), kVideoOutputObserver, "current-vo", MPV_FORMAT_STRING);
    }
    mpv_set_wakeup_callback(
        m_core.get(), [](void* self) { static_cast<MpvPlayer*>(self)->PostWakeup(); }, this);
    m_started = true;
    return true;
  }

  void Configure() {
    auto set = [this](const char* name, const std::string& value) {
      mpv_set_option_string(m_core.get(), name, value.c_str());
    };
    set("config", "no");
    set("load-scripts", "no");
    set("terminal", "no");
    set("idle", "yes");
    set("osd-level", "0");
    // Keys and the mouse belong to our windows, and so does the cursor.
    set("input-default-bindings", "no");
    set("input-vo-keyboard", "no");
    set("input-cursor", "no");
    set("cursor-autohide", "no");
    // The last picture stays up after the end until the next file's first one replaces it,
    // and playback does not pause there (the next file must not open paused).
    set("keep-open", "yes");
    set("keep-open-pause", "no");
    // Without a sound device the clock still runs, so files end on time.
    set("audio-fallback-to-null", "yes");
    set("volume", std::to_string(audio().volume()));
    set("mute", audio().muted() ? "yes" : "no");
    if (m_window != 0) {
      set("wid", std::to_string(m_window));
      // gpu where a real GPU drives it; x11 where gpu refuses a software renderer (Xvfb).
      set("vo", "gpu,x11");
      set("hwdec", "auto-safe");
    } else {
      set("vo", "null");
      set("ao", "null");
    }
  }

  void ShutDownCore() {
    if (m_core) mpv_set_wakeup_callback(m_core.get(), nullptr, nullptr);
    m_core.reset();
    // A wakeup still on its way finds the next core, or none, and drains nothing harmful.
    m_wakeupPosted = false;
    m_started = false;
    m_videoOutputChosen = false;
    m_entry = 0;
    m_startedEntry = 0;
    if (m_status.phase != Phase::kIdle) m_status = {Phase::kStopped, false};
  }

  // Replaces whatever is open with m_path.
  bool Load(bool play) {
    std::error_code error;
    const bool exists = std::filesystem::is_regular_file(std::filesystem::path(m_path), error);
    if (!exists || !StartCore()) return Fail();
    SetFlag("pause", !play);
    const char* args[] = {"loadfile", m_path.c_str(), "replace", nullptr};
    mpv_node result{};
    if (mpv_command_ret(m_core.get(), args, &result) < 0) return Fail();
    m_entry = EntryId(result);
    mpv_free_node_contents(&result);
    m_status = {Phase::kOpening, !play};
    return true;
  }

  // A file that cannot be opened leaves nothing open.
  bool Fail() {
    if (m_started && m_status.HasFile()) Command({"stop"});
    m_entry = 0;
    m_status = {Phase::kError, false};
    return false;
  }

  static std::int64_t EntryId(const mpv_node& result) {
    if (result.format != MPV_FORMAT_NODE_MAP) return 0;
    const mpv_node_list* map = result.u.list;
    for (int i = 0; i < map->num; ++i) {
      if (std::string(map->keys[i]) == "playlist_entry_id" &&
          map->values[i].format == MPV_FORMAT_INT64) {
        return map->values[i].u.int64;
      }
    }
    return 0;
  }

  // UI thread, after a wakeup: every event mpv has queued.
  void DrainEvents() {
    bool checkEnd = false;
    while (m_core) {
      const mpv_event* event = mpv_wait_event(m_core.get(), 0);
      if (event->event_id == MPV_EVENT_NONE) break;
      switch (event->event_id) {
        case MPV_EVENT_START_FILE:
          m_startedEntry = static_cast<mpv_event_start_file*>(event->data)->playlist_entry_id;
          break;
        case MPV_EVENT_FILE_LOADED:
          if (m_startedEntry == m_entry && m_status.phase == Phase::kOpening) {
            m_status.phase = Phase::kPlaying;
          }
          checkEnd = true;
          break;
        case MPV_EVENT_END_FILE:
          OnEndFile(*static_cast<mpv_event_end_file*>(event->data));
          break;
        case MPV_EVENT_PROPERTY_CHANGE:
          if (event->reply_userdata == kEofReachedObserver) checkEnd = true;
          if (event->reply_userdata == kVideoOutputObserver) {
            OnVideoOutput(*static_cast<mpv_event_property*>(event->data));
          }
          break;
        default:
          break;
      }
    }
    if (checkEnd) CheckEnd();
  }

  // The first video output that started is kept for good: trying gpu again each time the
  // output restarts (after Stop) would cost its failed start every time. Hardware decoding
  // only pays with gpu; elsewhere its probing only slows every file down.
  void OnVideoOutput(const mpv_event_property& property) {
    if (m_videoOutputChosen || property.format != MPV_FORMAT_STRING) return;
    const char* name = *static_cast<const char* const*>(property.data);
    if (name == nullptr || *name == '\0') return;
    m_videoOutputChosen = true;
    mpv_set_property_string(m_core.get(), "vo", name);
    if (std::string(name) != "gpu") mpv_set_property_string(m_core.get(), "hwdec", "no");
  }

  void OnEndFile(const mpv_event_end_file& end) {
    if (end.playlist_entry_id == m_startedEntry) m_startedEntry = 0;
    if (end.playlist_entry_id != m_entry || m_entry == 0) return;
    if (end.reason == MPV_END_FILE_REASON_ERROR) {
      m_entry = 0;
      m_status = {Phase::kError, false};
    } else if (end.reason == MPV_END_FILE_REASON_EOF) {
      // Only without keep-open taking hold (it normally does): the file is gone, but it
      // did play to its end.
      Ended();
      m_entry = 0;
    }
  }

  // Whether the current file is at its end, asked of the core itself: change events of
  // eof-reached may come before or after the events of the file they belong to.
  void CheckEnd() {
    if (m_entry == 0 || m_startedEntry != m_entry) return;
    int eof = 0;
    if (mpv_get_property(m_core.get(), "eof-reached", MPV_FORMAT_FLAG, &eof) < 0) eof = 0;
    if (eof) {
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

  // Any thread (mpv calls it from its own): one WM_PLAYER_WAKEUP on its way at a time.
  void PostWakeup() {
    if (m_wakeupPosted.exchange(true)) return;
    if (!fw::PostMessageTo(m_notify, WM_PLAYER_WAKEUP, 0, 0)) m_wakeupPosted = false;
  }

  void Command(std::initializer_list<std::string> words) {
    if (!m_started) return;
    std::vector<const char*> args;
    for (const std::string& word : words) args.push_back(word.c_str());
    args.push_back(nullptr);
    mpv_command(m_core.get(), args.data());
  }

  void SetFlag(const char* name, bool on) {
    if (!m_started) return;
    int flag = on ? 1 : 0;
    mpv_set_property(m_core.get(), name, MPV_FORMAT_FLAG, &flag);
  }

  std::atomic<HWND> m_notify = nullptr;  // read by PostWakeup on mpv's threads
  std::uintptr_t m_window = 0;  // the X window mpv draws into, 0 for none
  std::string m_path;           // UTF-8, the file last opened
  PlaybackStatus m_status;
  std::int64_t m_entry = 0;         // mpv's playlist entry of the file last opened
  std::int64_t m_startedEntry = 0;  // the entry mpv has started and not ended
  std::atomic<bool> m_wakeupPosted = false;  // a WM_PLAYER_WAKEUP is queued, not yet handled
  MpvHandle m_core;
  bool m_started = false;            // m_core initialised and delivering events
  bool m_videoOutputChosen = false;  // the video output that worked is kept
};

}  // namespace

std::unique_ptr<PlayerBackend> CreatePlayerBackend() { return std::make_unique<MpvPlayer>(); }

}  // namespace playback::detail
