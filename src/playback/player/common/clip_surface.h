// What the player core asks of a media library: surfaces, each one place a clip can be
// shown (a libmpv core and its X window, a DirectShow graph and its window, a simulated
// clip). A driver makes surfaces and reports what happens to their files; the core decides
// which surface holds which clip, when it comes on screen and what the program is told.
//
// No call here waits on a file, a decoder, a network share or an audio device: opening and
// starting are begun and their results come later as events, on the UI thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "base/types.h"

namespace playback::detail {

enum class SurfaceEvent {
  kReady,   // the file is open and paused on its first picture (after Open or Rewind)
  kEnded,   // the running file reached its end; its last picture stays up
  kFailed,  // the file cannot be opened or played; nothing more of it comes
};

class ClipSurface {
 public:
  ClipSurface() = default;
  virtual ~ClipSurface() = default;
  ClipSurface(const ClipSurface&) = delete;
  ClipSurface& operator=(const ClipSurface&) = delete;

  // Begins opening the file (a path as the program gave it), paused at its start, silent
  // and out of sight. kReady or kFailed follows, never from within the call.
  virtual void Open(const std::wstring& path) = 0;
  // Whether the surface can take another file once its own is let go (Unload). A surface
  // that cannot is bound to its file for good and is rewound to play it again.
  virtual bool Reusable() const = 0;
  // Back to the start of the open file, paused: kReady follows.
  virtual void Rewind() = 0;
  // Halts the file at once (running files are paused); it stays open.
  virtual void Halt() = 0;
  // Lets the file go: a reusable surface is then free; another keeps its file, stopped.
  virtual void Unload() = 0;
  virtual void Run() = 0;
  virtual void Pause() = 0;
  // From the start again, running (after its end or a halt).
  virtual void Restart() = 0;
  // Moves the position by the seconds given (negative: back), then runs or stays paused.
  virtual void SeekBy(double seconds, bool run) = 0;
  virtual void SetAudio(int volume, bool muted) = 0;
  // On top of the other surfaces, visible.
  virtual void ShowOnTop() = 0;
  // Out of sight.
  virtual void Hide() = 0;
  // Seconds into the open file.
  virtual double Position() const = 0;
  // Pictures the library's renderer has drawn for the open file so far, as counted outside the
  // library where it can be (the window system's own record); -1 when nothing can tell.
  virtual long long FramesDrawn() const { return -1; }
  // False once the surface itself can no longer work (its library could not start): after
  // its kFailed the core drops it and asks for a new one later.
  virtual bool Usable() const { return true; }
};

// The player core's side: events of the surfaces and a regular tick, on the UI thread.
class SurfaceEvents {
 public:
  virtual void OnSurfaceEvent(ClipSurface& surface, SurfaceEvent event) = 0;
  virtual void OnTick() = 0;

 protected:
  ~SurfaceEvents() = default;
};

class SurfaceDriver {
 public:
  SurfaceDriver() = default;
  virtual ~SurfaceDriver() = default;
  SurfaceDriver(const SurfaceDriver&) = delete;
  SurfaceDriver& operator=(const SurfaceDriver&) = delete;

  // The core the events go to; given once, before any other call.
  void Bind(SurfaceEvents& events) { m_events = &events; }
  // UI thread, once. False when the library cannot start.
  virtual bool Init() = 0;
  // The window surfaces draw into (null: no picture), for the surfaces made from now on.
  virtual void SetVideoWindow(HWND video) = 0;
  // A new surface, or null when none can be had now (the core tries again later).
  virtual std::unique_ptr<ClipSurface> MakeSurface() = 0;
  // How many surfaces the core may keep at once.
  virtual std::size_t MaxSurfaces() const = 0;
  // After a switch, how long preparing other clips waits so that the new picture goes
  // first (a library that shares the UI thread with its pictures needs it).
  virtual std::chrono::milliseconds SwitchQuiet() const { return std::chrono::milliseconds(0); }
  // Runs now whatever events the library has queued (an end queued before a seek is the
  // end it was).
  virtual void DeliverEvents() = 0;
  // Everything made is let go, while the video window still exists; surfaces already gone.
  virtual void Close() = 0;
  virtual std::chrono::steady_clock::time_point Now() const {
    return std::chrono::steady_clock::now();
  }

 protected:
  SurfaceEvents& events() { return *m_events; }

 private:
  SurfaceEvents* m_events = nullptr;
};

}  // namespace playback::detail
