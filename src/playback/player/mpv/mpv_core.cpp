// mpv backend: one libmpv core, its options, its requests and its events.
#include "mpv_core.h"

#include <charconv>
#include <chrono>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>

#include "mpv_core_census.h"

namespace playback::detail {
namespace {

constexpr std::uint64_t kEofReachedObserver = 1;
constexpr std::uint64_t kPositionObserver = 3;
// Asked again at each "not yet"; a file with no video never has a frame to show.
constexpr int kMaxFrameChecks = 200;

// The cores of the process (UI thread only).
struct Census {
  int started = 0;
  std::set<const mpv_handle*> alive;
};
Census& GetCensus() {
  static Census census;
  return census;
}

// The video output that started first in this process, kept for every later core: trying
// gpu again in each would cost its failed start every time. Empty until one has started.
// Cores start on the worker and learn it on the UI thread.
std::mutex& ChosenVideoOutputMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& ChosenVideoOutput() {
  static std::string name;
  return name;
}

// Decoded pictures (over a megabyte each at 720p) get mappings of their own, returned to
// the system when freed. glibc otherwise raises its mapping threshold after the first large
// block is freed, and the pictures of every core's decoder threads then come from arenas
// that keep what was freed: the pool grew with every file a core let go (in-use heap flat at
// ~90 MB while kept free memory went from 21 to 412 MB over 1,000 switches).
void KeepLargeBlocksMapped() {
  static const bool set = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
  static_cast<void>(set);
}

std::int64_t EntryId(const mpv_node& result) {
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

void Configure(mpv_handle* handle, std::uintptr_t window, const std::string& chosen) {
  auto set = [handle](const char* name, const std::string& value) {
    mpv_set_option_string(handle, name, value.c_str());
  };
  set("config", "no");
  set("load-scripts", "no");
  set("ytdl", "no");
  set("terminal", "no");
  set("idle", "yes");
  set("osd-level", "0");
  // mpv's built-in scripts run a thread and a Lua heap in every core, and their heaps grow
  // with every file; none of them is of use here.
  set("load-stats-overlay", "no");
  set("load-osd-console", "no");
  set("load-auto-profiles", "no");
  // Local clips need no long read-ahead: each cued clip costs its decoder's pictures only.
  set("demuxer-max-bytes", "8MiB");
  set("demuxer-max-back-bytes", "0");
  // Local files only: no playlist, reference or archive inside a file is followed, and
  // what the demuxer opens by itself (segments of a stream list) must be a file too.
  set("access-references", "no");
  set("load-unsafe-playlists", "no");
  set("demuxer-lavf-o", "protocol_whitelist=file");
  // Keys and the mouse belong to our windows, and so does the cursor.
  set("input-default-bindings", "no");
  set("input-vo-keyboard", "no");
  set("input-cursor", "no");
  set("cursor-autohide", "no");
  // The last picture stays up after the end until the next file's first one replaces it,
  // and playback does not pause there (the next file must not open paused).
  set("keep-open", "yes");
  set("keep-open-pause", "no");
  // The video output is made when the core starts and kept while it is idle, so that no
  // file waits for it (after a stop it would otherwise be rebuilt for the next file).
  set("force-window", "immediate");
  // The sound servers and ALSA only: trying every other driver mpv knows (jack, sdl...)
  // cost the first picture about a second where none works. Without a sound device the
  // clock still runs, so files end on time.
  set("audio-fallback-to-null", "yes");
  // A core starts silent and still: it is made to sound and run when its file is current.
  set("pause", "yes");
  set("mute", "yes");
  if (window != 0) {
    set("wid", std::to_string(window));
    // gpu where a real GPU drives it; x11 where gpu refuses a software renderer (Xvfb).
    set("vo", chosen.empty() ? "gpu,x11" : chosen);
    // Hardware decoding only pays with gpu; elsewhere its probing slows every file down.
    set("hwdec", chosen.empty() || chosen == "gpu" ? "auto-safe" : "no");
    set("ao", "pipewire,pulse,alsa");
  } else {
    set("vo", "null");
    set("ao", "null");
  }
}

}  // namespace

MpvCoreCensus TakeMpvCoreCensus() {
  const Census& census = GetCensus();
  MpvCoreCensus result;
  result.started = census.started;
  for (const mpv_handle* handle : census.alive) {
    ++result.alive;
    int idle = 1;
    mpv_get_property(const_cast<mpv_handle*>(handle), "idle-active", MPV_FORMAT_FLAG, &idle);
    if (idle) continue;
    ++result.holdingFiles;
    int paused = 1;
    int muted = 1;
    mpv_get_property(const_cast<mpv_handle*>(handle), "pause", MPV_FORMAT_FLAG, &paused);
    mpv_get_property(const_cast<mpv_handle*>(handle), "mute", MPV_FORMAT_FLAG, &muted);
    if (!paused && !muted) ++result.sounding;
  }
  return result;
}

MpvCore::MpvCore(std::uintptr_t window, MpvEventWindow& events, BackgroundWorker& worker)
    : m_window(window), m_worker(worker), m_start(std::make_shared<Start>()) {
  KeepLargeBlocksMapped();
  worker.Post([start = m_start, window, &events] { StartCore(*start, window, events); });
}

MpvCore::~MpvCore() {
  // A start still under way finishes first; its core then ends with this one.
  m_worker.Finish();
  if (!m_handle) {
    std::lock_guard lock(m_start->mutex);
    m_handle = std::move(m_start->handle);
  }
  if (!m_handle) return;
  mpv_set_wakeup_callback(m_handle.get(), nullptr, nullptr);
  GetCensus().alive.erase(m_handle.get());
}

// Worker thread: mpv_initialize opens the video output and may take a while. The first core
// with a window tries gpu, then x11; it waits here until its output is up, so that every later
// core starts with the output chosen. Cores probing gpu on a software renderer (Xvfb) while
// another core's output runs lost Xlib's request sequence on their X connection (the process
// then aborts in xcb_io.c or ends on an X I/O error): one probe, then none.
void MpvCore::StartCore(Start& start, std::uintptr_t window, MpvEventWindow& events) {
  std::string chosen;
  {
    std::lock_guard lock(ChosenVideoOutputMutex());
    chosen = ChosenVideoOutput();
  }
  MpvHandle handle(mpv_create());
  if (handle) {
    Configure(handle.get(), window, chosen);
    if (mpv_initialize(handle.get()) < 0) handle.reset();
  }
  if (handle && window != 0 && chosen.empty()) {
    for (int tries = 0; tries < 500 && chosen.empty(); ++tries) {
      if (char* name = mpv_get_property_string(handle.get(), "current-vo")) {
        chosen = name;
        mpv_free(name);
      }
      if (chosen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!chosen.empty()) {
      std::lock_guard lock(ChosenVideoOutputMutex());
      if (ChosenVideoOutput().empty()) ChosenVideoOutput() = chosen;
    }
    // Hardware decoding only pays with gpu. This core keeps the output it has (setting "vo"
    // would rebuild it).
    if (chosen != "gpu") mpv_set_property_string(handle.get(), "hwdec", "no");
  }
  if (handle) {
    mpv_observe_property(handle.get(), kEofReachedObserver, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(handle.get(), kPositionObserver, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_set_wakeup_callback(handle.get(), &MpvEventWindow::WakeCallback, &events);
  }
  {
    std::lock_guard lock(start.mutex);
    start.handle = std::move(handle);
    start.done = true;
  }
  events.Wake();
}

void MpvCore::Load(const std::string& path) {
  ++m_generation;
  m_entry = 0;
  m_awaitingReady = true;
  m_confirming = false;
  m_endReported = false;
  m_position = 0.0;
  if (!m_handle) {
    m_pending = path;
    return;
  }
  SetFlag("pause", true);
  Command({"loadfile", path.c_str(), "replace"}, m_generation);
}

void MpvCore::Rewind() {
  m_awaitingReady = true;
  m_confirming = false;
  m_endReported = false;
  SetFlag("pause", true);
  Command({"seek", "0", "absolute"});
}

void MpvCore::Unload() {
  ++m_generation;
  m_entry = 0;
  m_pending.clear();
  m_awaitingReady = false;
  m_confirming = false;
  m_position = 0.0;
  if (m_handle) Command({"stop"});
}

void MpvCore::SetPaused(bool paused) { SetFlag("pause", paused); }

void MpvCore::SetAudio(int volume, bool muted) {
  // Kept for a core still starting, which takes it once it is up.
  m_volume = volume;
  m_muted = muted;
  if (!m_handle) return;
  double level = volume;
  mpv_set_property_async(m_handle.get(), 0, "volume", MPV_FORMAT_DOUBLE, &level);
  SetFlag("mute", muted);
}

void MpvCore::SeekRelative(double seconds, bool run) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
  const std::string amount(text, end);
  m_endReported = false;
  Command({"seek", amount.c_str(), "relative"});
  SetFlag("pause", !run);
}

void MpvCore::Restart() {
  m_endReported = false;
  Command({"seek", "0", "absolute"});
  SetFlag("pause", false);
}

void MpvCore::SetFlag(const char* name, bool value) {
  if (!m_handle) return;
  int flag = value ? 1 : 0;
  mpv_set_property_async(m_handle.get(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvCore::Drain(const std::function<void(Event)>& on) {
  if (!m_handle && !m_failed) {
    {
      std::lock_guard lock(m_start->mutex);
      if (!m_start->done) return;
      m_handle = std::move(m_start->handle);
    }
    m_failed = !m_handle;
    if (m_handle) {
      ++GetCensus().started;
      GetCensus().alive.insert(m_handle.get());
    }
    on(Event::kStarted);
    if (m_failed) return;
    SetAudio(m_volume, m_muted);
    if (!m_pending.empty()) {
      SetFlag("pause", true);
      Command({"loadfile", m_pending.c_str(), "replace"}, m_generation);
      m_pending.clear();
    }
  }
  auto isCurrent = [this] { return m_entry != 0 && m_startedEntry == m_entry; };
  // The entry's first picture came before the reply that named it.
  auto readyIfDue = [&] {
    if (m_awaitingReady && !m_confirming && isCurrent() && m_startedLoaded && m_startedPicture) {
      m_confirming = true;
      m_frameChecks = 0;
      AskForShownFrame();
    }
  };
  while (m_handle) {
    const mpv_event* event = mpv_wait_event(m_handle.get(), 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    switch (event->event_id) {
      case MPV_EVENT_COMMAND_REPLY:
        if (event->reply_userdata == 0 || event->reply_userdata != m_generation) break;
        if (event->error < 0) {
          m_awaitingReady = false;
          on(Event::kFailed);
          break;
        }
        m_entry = EntryId(static_cast<mpv_event_command*>(event->data)->result);
        readyIfDue();
        break;
      case MPV_EVENT_START_FILE:
        m_startedEntry = static_cast<mpv_event_start_file*>(event->data)->playlist_entry_id;
        m_startedLoaded = false;
        m_startedPicture = false;
        break;
      case MPV_EVENT_FILE_LOADED:
        m_startedLoaded = true;
        break;
      case MPV_EVENT_GET_PROPERTY_REPLY:
        // The first picture is ready once the video output holds it: raised before that, the
        // window would be drawn again from nothing (black) until the picture came.
        if (event->reply_userdata != m_generation || !m_confirming) break;
        if (!m_awaitingReady || !isCurrent()) {
          m_confirming = false;
        } else if (event->error >= 0 || ++m_frameChecks >= kMaxFrameChecks) {
          m_confirming = false;
          m_awaitingReady = false;
          on(Event::kReady);
        } else {
          AskForShownFrame();
        }
        break;
      case MPV_EVENT_PLAYBACK_RESTART:
        m_startedPicture = m_startedLoaded;
        readyIfDue();
        break;
      case MPV_EVENT_END_FILE: {
        const auto& end = *static_cast<mpv_event_end_file*>(event->data);
        if (end.playlist_entry_id == m_startedEntry) m_startedEntry = 0;
        if (end.playlist_entry_id != m_entry || m_entry == 0) break;
        if (end.reason == MPV_END_FILE_REASON_ERROR) {
          m_entry = 0;
          m_awaitingReady = false;
          on(Event::kFailed);
        } else if (end.reason == MPV_END_FILE_REASON_EOF) {
          // Only without keep-open taking hold (it normally does): the file is gone, but
          // it did play to its end.
          m_entry = 0;
          if (!m_endReported) on(Event::kEnded);
          m_endReported = true;
        }
        break;
      }
      case MPV_EVENT_PROPERTY_CHANGE: {
        const auto& property = *static_cast<mpv_event_property*>(event->data);
        if (event->reply_userdata == kPositionObserver) {
          if (isCurrent()) {
            m_position = property.format == MPV_FORMAT_DOUBLE
                             ? *static_cast<const double*>(property.data)
                             : 0.0;
          }
        } else if (event->reply_userdata == kEofReachedObserver) {
          // Changes of eof-reached may come before or after the events of the file they
          // belong to: only the file given last, open and past its first picture, counts.
          const bool eof =
              property.format == MPV_FORMAT_FLAG && *static_cast<const int*>(property.data) != 0;
          if (eof && isCurrent() && m_startedPicture && !m_awaitingReady && !m_endReported) {
            m_endReported = true;
            on(Event::kEnded);
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

void MpvCore::AskForShownFrame() {
  // Answered with an error while the video output has no picture of the file yet.
  if (m_handle) {
    mpv_get_property_async(m_handle.get(), m_generation, "video-frame-info", MPV_FORMAT_NODE);
  }
}

void MpvCore::Command(std::initializer_list<const char*> words, std::uint64_t reply) {
  if (!m_handle) return;
  std::vector<const char*> args(words);
  args.push_back(nullptr);
  mpv_command_async(m_handle.get(), reply, args.data());
}

}  // namespace playback::detail
