// mpv backend: one libmpv core and the output it draws into (an X window, or none when the
// player runs headless). It opens local files only, keeps its video output alive from start
// to end (a new file or a stop does not rebuild it), and reports the events of the file it
// was given last, ignoring those of files it has already been told to replace.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <mpv/client.h>

#include "mpv_event_window.h"
#include "mpv_handle.h"

namespace playback::detail {

class MpvCore {
 public:
  enum class Event {
    kLoaded,      // the file is open
    kPictureUp,   // its first picture (or the one after a seek) is on the output
    kEofChanged,  // whether it is at its end may have changed: ask AtEnd
    kEnded,       // it played to its end and was closed (keep-open did not hold it)
    kFailed,      // it could not be opened or decoded; nothing more of it comes
  };

  // A core drawing into the window (0: no output), idle, its wakeups sent to `events`.
  // Null when libmpv cannot start.
  static std::unique_ptr<MpvCore> Start(std::uintptr_t window, MpvEventWindow& events);
  ~MpvCore();
  MpvCore(const MpvCore&) = delete;
  MpvCore& operator=(const MpvCore&) = delete;

  // Replaces whatever the core holds with the file (an absolute local path, UTF-8), paused
  // or running. False when libmpv refuses it.
  bool Load(const std::string& path, bool paused);
  // Lets the file go (closed by the core's own thread); the output stays up, black.
  void Unload();
  bool HoldsFile() const { return m_entry != 0; }

  void SetPaused(bool paused);
  void SetAudio(int volume, bool muted);
  void SeekRelative(double seconds);
  void SeekToStart();
  double Position() const;
  // Whether the file is held at its end (keep-open).
  bool AtEnd() const;

  // UI thread, after a wakeup: runs every queued event, telling `on` those of the file
  // given last.
  void Drain(const std::function<void(Event)>& on);

 private:
  explicit MpvCore(std::uintptr_t window);
  bool Initialise(MpvEventWindow& events);
  void Configure();
  void OnVideoOutput(const mpv_event_property& property);
  void Command(std::initializer_list<const char*> words);

  MpvHandle m_handle;
  std::uintptr_t m_window;
  std::int64_t m_entry = 0;         // mpv's playlist entry of the file loaded last
  std::int64_t m_startedEntry = 0;  // the entry mpv has started and not ended
};

}  // namespace playback::detail
