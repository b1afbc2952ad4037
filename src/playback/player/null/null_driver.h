// Null driver of the player core, for tests: a simulated media library with no picture and
// no sound. Every clip lasts kClipSeconds (kLongClipSeconds when its name says "long") on a
// clock of the driver's own that moves only when a test advances it; files a test marked
// unplayable fail. Its events come when the core or the test asks for them (DeliverEvents),
// never from within a call.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clip_surface.h"

namespace playback::detail {

class NullSurface;

class NullDriver final : public SurfaceDriver {
 public:
  static constexpr double kClipSeconds = 2.0;
  static constexpr double kLongClipSeconds = 30.0;

  NullDriver(bool reusable, std::size_t maxSurfaces)
      : m_reusable(reusable), m_maxSurfaces(maxSurfaces) {}
  ~NullDriver() override;

  bool Init() override { return true; }
  void SetVideoWindow(HWND) override {}
  std::unique_ptr<ClipSurface> MakeSurface() override;
  std::size_t MaxSurfaces() const override { return m_maxSurfaces; }
  void DeliverEvents() override;
  void Close() override { m_queue.clear(); }
  std::chrono::steady_clock::time_point Now() const override { return m_now; }

  // Moves the clock on: running clips move with it, and those that reach their end end.
  void Advance(double seconds);
  // The clip on top of the others, if any.
  NullSurface* Top() const;
  // The file opens no more (as if missing or broken) from now on.
  void MarkUnplayable(const std::wstring& path) { m_unplayable.insert(path); }
  // Surfaces made so far, and alive now.
  int made() const { return m_made; }
  std::size_t alive() const { return m_surfaces.size(); }

  // For the surfaces.
  void Queue(NullSurface& surface, SurfaceEvent event) { m_queue.emplace_back(&surface, event); }
  bool Unplayable(const std::wstring& path) const { return m_unplayable.count(path) > 0; }
  void Forget(NullSurface& surface);
  std::uint64_t NextZ() { return ++m_z; }

 private:
  bool m_reusable;
  std::size_t m_maxSurfaces;
  std::vector<NullSurface*> m_surfaces;
  std::deque<std::pair<NullSurface*, SurfaceEvent>> m_queue;
  std::set<std::wstring> m_unplayable;
  std::chrono::steady_clock::time_point m_now{};
  std::uint64_t m_z = 0;
  int m_made = 0;
};

class NullSurface final : public ClipSurface {
 public:
  NullSurface(NullDriver& driver, bool reusable) : m_driver(driver), m_reusable(reusable) {}
  ~NullSurface() override { m_driver.Forget(*this); }

  void Open(const std::wstring& path) override;
  bool Reusable() const override { return m_reusable; }
  void Rewind() override;
  void Halt() override { m_running = false; }
  void Unload() override;
  void Run() override { m_running = m_open; }
  void Pause() override { m_running = false; }
  void Restart() override;
  void SeekBy(double seconds, bool run) override;
  // Nothing sounds.
  void SetAudio(int, bool) override {}
  void ShowOnTop() override { m_z = m_driver.NextZ(); }
  void Hide() override { m_z = 0; }
  double Position() const override { return m_position; }

  // The clock moved on by the seconds given.
  void Advance(double seconds);
  // Ends the clip now, as if it had played to its end.
  void End();
  bool visible() const { return m_z != 0; }
  std::uint64_t z() const { return m_z; }

 private:
  NullDriver& m_driver;
  bool m_reusable;
  std::wstring m_path;
  bool m_open = false;
  bool m_running = false;
  double m_position = 0.0;
  double m_duration = 0.0;
  std::uint64_t m_z = 0;
};

}  // namespace playback::detail
