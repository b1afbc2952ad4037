// Null driver of the player core: the simulated clips and their clock.
#include "null_driver.h"

#include <algorithm>

namespace playback::detail {

NullDriver::~NullDriver() { m_queue.clear(); }

std::unique_ptr<ClipSurface> NullDriver::MakeSurface() {
  auto surface = std::make_unique<NullSurface>(*this, m_reusable);
  m_surfaces.push_back(surface.get());
  ++m_made;
  return surface;
}

// Runs from the surface's destructor, so neither the list nor a queued event is left pointing at a
// dead surface. The driver must therefore outlive its surfaces.
void NullDriver::Forget(NullSurface& surface) {
  std::erase(m_surfaces, &surface);
  std::erase_if(m_queue, [&](const auto& queued) { return queued.first == &surface; });
}

void NullDriver::DeliverEvents() {
  while (!m_queue.empty()) {
    // Copied out and popped before the call: the handler may queue more events, or destroy a
    // surface and so erase from this queue.
    const auto [surface, event] = m_queue.front();
    m_queue.pop_front();
    events().OnSurfaceEvent(*surface, event);
  }
}

void NullDriver::Advance(double seconds) {
  m_now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
  for (NullSurface* surface : std::vector<NullSurface*>(m_surfaces)) surface->Advance(seconds);
  // Ends reach the core before its tick; the second delivery hands over what the tick itself
  // queued.
  DeliverEvents();
  events().OnTick();
  DeliverEvents();
}

NullSurface* NullDriver::Top() const {
  NullSurface* top = nullptr;
  for (NullSurface* surface : m_surfaces) {
    // Hidden surfaces have z 0, and NextZ never repeats a number, so the one shown last wins.
    if (surface->visible() && (top == nullptr || surface->z() > top->z())) top = surface;
  }
  return top;
}

void NullSurface::Open(const std::wstring& path) {
  m_path = path;
  m_running = false;
  m_position = 0.0;
  m_open = !m_driver.Unplayable(path);
  // The whole path is searched, folders included.
  m_duration = path.find(L"long") != std::wstring::npos ? NullDriver::kLongClipSeconds
                                                        : NullDriver::kClipSeconds;
  m_driver.Queue(*this, m_open ? SurfaceEvent::kReady : SurfaceEvent::kFailed);
}

void NullSurface::Rewind() {
  m_running = false;
  m_position = 0.0;
  m_driver.Queue(*this, m_open ? SurfaceEvent::kReady : SurfaceEvent::kFailed);
}

// A surface that is not reusable stays open, so a later Rewind still queues kReady.
void NullSurface::Unload() {
  // A surface bound to its file keeps it, stopped.
  if (!m_reusable) {
    m_running = false;
    return;
  }
  m_path.clear();
  m_open = false;
  m_running = false;
  m_position = 0.0;
}

void NullSurface::Restart() {
  m_position = 0.0;
  m_running = m_open;
}

void NullSurface::SeekBy(double seconds, bool run) {
  if (!m_open) return;
  // Reaching the end queues nothing here: from 1.5 of 2.0, a seek by 5 stops at 2.0, and kEnded
  // follows at the next Advance if running.
  m_position = std::clamp(m_position + seconds, 0.0, m_duration);
  m_running = run;
}

void NullSurface::Advance(double seconds) {
  if (!m_running) return;
  m_position = std::min(m_position + seconds, m_duration);
  if (m_position >= m_duration) End();
}

// Also ends a paused clip. Clearing m_running keeps later Advance calls from queuing kEnded again.
void NullSurface::End() {
  if (!m_open) return;
  m_position = m_duration;
  m_running = false;
  m_driver.Queue(*this, SurfaceEvent::kEnded);
}

}  // namespace playback::detail
