// mpv backend: one libmpv core, its options, its commands and its events.
#include "mpv_core.h"

#include <charconv>
#include <clocale>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "mpv_core_census.h"

namespace playback::detail {
namespace {

constexpr std::uint64_t kEofReachedObserver = 1;
constexpr std::uint64_t kVideoOutputObserver = 2;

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
std::string& ChosenVideoOutput() {
  static std::string name;
  return name;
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

std::unique_ptr<MpvCore> MpvCore::Start(std::uintptr_t window, MpvEventWindow& events) {
  std::unique_ptr<MpvCore> core(new MpvCore(window));
  if (!core->Initialise(events)) return nullptr;
  return core;
}

MpvCore::MpvCore(std::uintptr_t window) : m_window(window) {}

MpvCore::~MpvCore() {
  if (!m_handle) return;
  mpv_set_wakeup_callback(m_handle.get(), nullptr, nullptr);
  GetCensus().alive.erase(m_handle.get());
}

bool MpvCore::Initialise(MpvEventWindow& events) {
  // libmpv refuses to start unless numbers are formatted the C way.
  std::setlocale(LC_NUMERIC, "C");
  m_handle.reset(mpv_create());
  if (!m_handle) return false;
  Configure();
  if (mpv_initialize(m_handle.get()) < 0) {
    m_handle.reset();
    return false;
  }
  mpv_observe_property(m_handle.get(), kEofReachedObserver, "eof-reached", MPV_FORMAT_FLAG);
  if (m_window != 0 && ChosenVideoOutput().empty()) {
    mpv_observe_property(m_handle.get(), kVideoOutputObserver, "current-vo", MPV_FORMAT_STRING);
  }
  mpv_set_wakeup_callback(m_handle.get(), &MpvEventWindow::WakeCallback, &events);
  ++GetCensus().started;
  GetCensus().alive.insert(m_handle.get());
  return true;
}

void MpvCore::Configure() {
  auto set = [this](const char* name, const std::string& value) {
    mpv_set_option_string(m_handle.get(), name, value.c_str());
  };
  set("config", "no");
  set("load-scripts", "no");
  set("ytdl", "no");
  set("terminal", "no");
  set("idle", "yes");
  set("osd-level", "0");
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
  if (m_window != 0) {
    set("wid", std::to_string(m_window));
    const std::string& chosen = ChosenVideoOutput();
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

void MpvCore::OnVideoOutput(const mpv_event_property& property) {
  if (property.format != MPV_FORMAT_STRING) return;
  const char* name = *static_cast<const char* const*>(property.data);
  if (name == nullptr || *name == '\0') return;
  mpv_unobserve_property(m_handle.get(), kVideoOutputObserver);
  // This core keeps the output it has (setting "vo" would rebuild it); later cores start
  // with it.
  if (ChosenVideoOutput().empty()) ChosenVideoOutput() = name;
  if (std::string(name) != "gpu") mpv_set_property_string(m_handle.get(), "hwdec", "no");
}

bool MpvCore::Load(const std::string& path, bool paused) {
  SetPaused(paused);
  const char* args[] = {"loadfile", path.c_str(), "replace", nullptr};
  mpv_node result{};
  if (mpv_command_ret(m_handle.get(), args, &result) < 0) {
    m_entry = 0;
    return false;
  }
  m_entry = EntryId(result);
  mpv_free_node_contents(&result);
  return true;
}

void MpvCore::Unload() {
  m_entry = 0;
  // Waited for (the core only marks the file to be closed): a stop sent without waiting
  // may be carried out after a file loaded next.
  Command({"stop"});
}

void MpvCore::SetPaused(bool paused) {
  int flag = paused ? 1 : 0;
  mpv_set_property(m_handle.get(), "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvCore::SetAudio(int volume, bool muted) {
  double level = volume;
  mpv_set_property(m_handle.get(), "volume", MPV_FORMAT_DOUBLE, &level);
  int flag = muted ? 1 : 0;
  mpv_set_property(m_handle.get(), "mute", MPV_FORMAT_FLAG, &flag);
}

void MpvCore::SeekRelative(double seconds) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
  const std::string amount(text, end);
  Command({"seek", amount.c_str(), "relative"});
}

void MpvCore::SeekToStart() { Command({"seek", "0", "absolute"}); }

double MpvCore::Position() const {
  double seconds = 0.0;
  if (m_entry == 0 ||
      mpv_get_property(m_handle.get(), "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0) {
    return 0.0;
  }
  return seconds;
}

bool MpvCore::AtEnd() const {
  // Change events of eof-reached may come before or after the events of the file they
  // belong to: only the file given last, once started, counts.
  if (m_entry == 0 || m_startedEntry != m_entry) return false;
  int eof = 0;
  if (mpv_get_property(m_handle.get(), "eof-reached", MPV_FORMAT_FLAG, &eof) < 0) return false;
  return eof != 0;
}

void MpvCore::Drain(const std::function<void(Event)>& on) {
  while (m_handle) {
    const mpv_event* event = mpv_wait_event(m_handle.get(), 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    const bool current = m_entry != 0 && m_startedEntry == m_entry;
    switch (event->event_id) {
      case MPV_EVENT_START_FILE:
        m_startedEntry = static_cast<mpv_event_start_file*>(event->data)->playlist_entry_id;
        break;
      case MPV_EVENT_FILE_LOADED:
        if (current) on(Event::kLoaded);
        break;
      case MPV_EVENT_PLAYBACK_RESTART:
        if (current) on(Event::kPictureUp);
        break;
      case MPV_EVENT_END_FILE: {
        const auto& end = *static_cast<mpv_event_end_file*>(event->data);
        if (end.playlist_entry_id == m_startedEntry) m_startedEntry = 0;
        if (end.playlist_entry_id != m_entry || m_entry == 0) break;
        if (end.reason == MPV_END_FILE_REASON_ERROR) {
          m_entry = 0;
          on(Event::kFailed);
        } else if (end.reason == MPV_END_FILE_REASON_EOF) {
          m_entry = 0;
          on(Event::kEnded);
        }
        break;
      }
      case MPV_EVENT_PROPERTY_CHANGE:
        if (event->reply_userdata == kEofReachedObserver) on(Event::kEofChanged);
        if (event->reply_userdata == kVideoOutputObserver) {
          OnVideoOutput(*static_cast<mpv_event_property*>(event->data));
        }
        break;
      default:
        break;
    }
  }
}

void MpvCore::Command(std::initializer_list<const char*> words) {
  std::vector<const char*> args(words);
  args.push_back(nullptr);
  mpv_command(m_handle.get(), args.data());
}

}  // namespace playback::detail
