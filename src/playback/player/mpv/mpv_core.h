// mpv backend: one libmpv core and the output it draws into (an X window, or none when the
// player runs headless). The core is started on the player's worker thread, and every call
// made to it from the UI thread is an asynchronous request: nothing here waits for the core,
// which may be opening a file or its audio output meanwhile. Its output stays alive from start
// to end (a new file or a stop does not rebuild it); only the events of the file given last
// are reported, those of files already replaced are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

#include <mpv/client.h>

#include "background_worker.h"
#include "mpv_event_window.h"
#include "mpv_handle.h"

namespace playback::detail {

class MpvCore {
 public:
  enum class Event {
    kStarted,  // the core is up (or, with Failed(), could not start)
    kReady,    // the file is open and paused on its first picture (after Load or Rewind)
    kEnded,    // the running file reached its end (its last picture stays)
    kFailed,   // the file could not be opened or decoded; nothing more of it comes
  };

  // Begins starting a core drawing into the window (0: no output) on the worker; its wakeups
  // go to `events`.
  MpvCore(std::uintptr_t window, MpvEventWindow& events, BackgroundWorker& worker);
  // Waits for the core to end: only at exit or when the video window changes.
  ~MpvCore();
  MpvCore(const MpvCore&) = delete;
  MpvCore& operator=(const MpvCore&) = delete;

  // The core could not start; it never will.
  bool Failed() const { return m_failed; }

  // Replaces whatever the core holds with the file (an absolute local path, UTF-8), paused
  // at its start. kReady or kFailed follows.
  void Load(const std::string& path);
  // Back to the start, paused: kReady follows.
  void Rewind();
  // Lets the file go; the output stays up, black.
  void Unload();
  void SetPaused(bool paused);
  void SetAudio(int volume, bool muted);
  void SeekRelative(double seconds, bool run);
  // From the start again, running.
  void Restart();
  double Position() const { return m_position; }

  // UI thread, after a wakeup: runs every queued event, telling `on` those of the file given
  // last (and the start).
  void Drain(const std::function<void(Event)>& on);

 private:
  struct Start {
    std::mutex mutex;
    bool done = false;
    MpvHandle handle;
  };
  static void StartCore(Start& start, std::uintptr_t window, MpvEventWindow& events);
  void AskForShownFrame();
  void Command(std::initializer_list<const char*> words, std::uint64_t reply = 0);
  void SetFlag(const char* name, bool value);

  std::uintptr_t m_window;
  BackgroundWorker& m_worker;
  std::shared_ptr<Start> m_start;
  MpvHandle m_handle;
  bool m_failed = false;
  std::string m_pending;            // a file to load once the core is up
  std::uint64_t m_generation = 0;   // of the loadfile asked for last
  std::int64_t m_entry = 0;         // mpv's playlist entry of that file, once known
  std::int64_t m_startedEntry = 0;  // the entry mpv has started and not ended
  bool m_startedLoaded = false;     // the started entry's file is open
  bool m_startedPicture = false;    // and its first picture is drawn
  bool m_awaitingReady = false;     // kReady is due at the next first picture
  bool m_confirming = false;        // asking whether the output holds that picture yet
  int m_frameChecks = 0;            // answers "not yet" so far
  bool m_endReported = false;
  double m_position = 0.0;
  int m_volume = 0;
  bool m_muted = true;
};

}  // namespace playback::detail
