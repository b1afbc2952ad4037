#include "player_core.h"

#include <algorithm>
#include <utility>

#include "framework/messages.h"

namespace playback::detail {

PlayerCore::PlayerCore(std::unique_ptr<SurfaceDriver> driver) : m_driver(std::move(driver)) {
  m_driver->Bind(*this);
}

PlayerCore::~PlayerCore() {
  // Surfaces belong to the driver's library: they end before it does.
  m_current = nullptr;
  m_leaving = nullptr;
  m_slots.clear();
  m_dropped.clear();
}

bool PlayerCore::Init() { return m_driver->Init(); }

void PlayerCore::SetHWND(HWND video, HWND notify) {
  m_dropped.clear();
  m_notify = notify;
  if (!m_started || video != m_video) {
    // Surfaces draw into the window they were made for: another window needs new ones.
    m_current = nullptr;
    m_leaving = nullptr;
    m_slots.clear();
    if (m_status.phase != Phase::kIdle) m_status = {Phase::kStopped, false};
    m_video = video;
    m_driver->SetVideoWindow(video);
  }
  m_started = true;
  FillCues();
}

void PlayerCore::Close() {
  m_dropped.clear();
  m_current = nullptr;
  m_leaving = nullptr;
  m_slots.clear();
  m_driver->Close();
  m_wanted.clear();
  m_retry.clear();
  m_notify = nullptr;
  m_video = nullptr;
  m_started = false;
  m_status = {};
}

bool PlayerCore::OpenFile(const wchar_t* path, int play) {
  m_dropped.clear();
  m_path = path ? path : L"";
  std::erase(m_wanted, m_path);  // used now: prepared again only when named again
  if (m_path.empty()) return Fail();
  Slot* next = SlotFor(m_path);
  if (next == nullptr) return Fail();
  SwitchTo(*next, play != 0);
  // A library that has its answer at once (a prepared clip) gives it now.
  m_driver->DeliverEvents();
  return true;
}

void PlayerCore::Cue(const std::vector<std::wstring>& paths) {
  m_dropped.clear();
  m_wanted.clear();
  // One surface stays for the current clip.
  const std::size_t room = m_driver->MaxSurfaces() > 1 ? m_driver->MaxSurfaces() - 1 : 0;
  for (const std::wstring& path : paths) {
    if (m_wanted.size() == room) break;
    if (!path.empty() && !IsWanted(path)) m_wanted.push_back(path);
  }
  // Clips no longer named are let go first: their surfaces take the new ones.
  for (auto& slot : m_slots) {
    if (slot->use == Slot::Use::kCued && !IsWanted(slot->path)) Release(*slot);
  }
  FillCues();
}

void PlayerCore::Play() {
  // An end already queued is the end it was.
  m_driver->DeliverEvents();
  switch (m_status.phase) {
    case Phase::kIdle:
      return;
    case Phase::kError:
      Reopen(true);
      return;
    case Phase::kStopped:
    case Phase::kEnded:
      m_current->surface->Restart();
      m_current->atStart = false;
      m_status = {Phase::kPlaying, false};
      return;
    case Phase::kOpening:
      m_status.paused = false;  // it runs once its picture is up
      return;
    case Phase::kPlaying:
      m_status.paused = false;
      m_current->surface->Run();
      m_current->atStart = false;
      return;
  }
}

void PlayerCore::Pause() {
  if (!m_status.HasFile()) return;
  m_status.paused = true;
  if (m_status.phase != Phase::kOpening) m_current->surface->Pause();
}

void PlayerCore::Stop() {
  if (m_status.phase == Phase::kIdle) return;
  ReleaseLeaving();
  if (m_current != nullptr) m_current->surface->Halt();
  m_status = {Phase::kStopped, false};
  FillCues();
}

double PlayerCore::GetPosition() const {
  if (!m_status.HasFile() || m_status.phase == Phase::kOpening) return 0.0;
  return m_current->surface->Position();
}

void PlayerCore::SeekBy(double seconds) {
  // A completion already queued is the end it was, before the position moves.
  m_driver->DeliverEvents();
  if (m_status.phase != Phase::kPlaying && m_status.phase != Phase::kEnded) return;
  if (m_status.phase == Phase::kEnded) {
    if (seconds > 0) return;
    // Back from the end the file plays on, and its next end is a new one.
    m_status.phase = Phase::kPlaying;
  }
  m_current->surface->SeekBy(seconds, !m_status.paused);
  m_current->atStart = false;
}

void PlayerCore::ApplyAudio(const AudioLevel& level) {
  // Other surfaces stay silent; each takes the level when its clip becomes current.
  if (m_current != nullptr) m_current->surface->SetAudio(level.volume(), level.muted());
}

PlayerCore::Slot* PlayerCore::Find(const ClipSurface& surface) {
  for (auto& slot : m_slots) {
    if (slot->surface.get() == &surface) return slot.get();
  }
  return nullptr;
}

PlayerCore::Slot* PlayerCore::Holding(const std::wstring& path, Slot::Use use) {
  for (auto& slot : m_slots) {
    if (slot->use == use && slot->path == path) return slot.get();
  }
  return nullptr;
}

PlayerCore::Slot* PlayerCore::SlotFor(const std::wstring& path) {
  if (Slot* cued = Holding(path, Slot::Use::kCued)) return cued;
  // The same clip again with nothing prepared (a ring of one): it plays once more.
  if (m_current != nullptr && m_current->path == path) {
    m_current->ready = false;
    m_current->surface->Rewind();
    return m_current;
  }
  if (Slot* kept = Holding(path, Slot::Use::kKept)) {
    kept->ready = false;
    kept->surface->Rewind();
    return kept;
  }
  Slot* slot = TakeSlot(false);
  if (slot == nullptr) return nullptr;
  OpenIn(*slot, path);
  return slot;
}

PlayerCore::Slot* PlayerCore::TakeSlot(bool forCue) {
  for (auto& slot : m_slots) {
    if (slot->use == Slot::Use::kFree) return slot.get();
  }
  auto oldest = [&](Slot::Use use) {
    Slot* found = nullptr;
    for (auto& slot : m_slots) {
      if (slot->use == use && (found == nullptr || slot->lastUse < found->lastUse)) {
        found = slot.get();
      }
    }
    return found;
  };
  // Kept surfaces hold files not named any more: the least recently used goes first.
  if (m_slots.size() >= m_driver->MaxSurfaces()) {
    if (Slot* kept = oldest(Slot::Use::kKept)) Drop(*kept);
  }
  if (m_slots.size() < m_driver->MaxSurfaces() && m_driver->Now() >= m_surfaceRetryAt) {
    if (auto surface = m_driver->MakeSurface()) {
      m_surfaceRetryDelay = {};
      auto slot = std::make_unique<Slot>();
      slot->surface = std::move(surface);
      m_slots.push_back(std::move(slot));
      return m_slots.back().get();
    }
    m_surfaceRetryDelay =
        std::clamp<Clock::duration>(m_surfaceRetryDelay * 2, kFirstRetry, kLongestRetry);
    m_surfaceRetryAt = m_driver->Now() + m_surfaceRetryDelay;
  }
  // A cue waits for a surface; the program's own clip takes a cued one's.
  if (forCue) return nullptr;
  Slot* cued = oldest(Slot::Use::kCued);
  if (cued == nullptr) return nullptr;
  if (!cued->surface->Reusable()) {
    Drop(*cued);
    return TakeSlot(false);
  }
  Release(*cued);
  return cued;
}

void PlayerCore::OpenIn(Slot& slot, const std::wstring& path) {
  slot.path = path;
  slot.ready = false;
  slot.atStart = false;
  slot.surface->Open(path);
}

void PlayerCore::SwitchTo(Slot& next, bool play) {
  // A switch whose picture is not up yet is overtaken: the clip before it goes now.
  if (m_leaving == &next) m_leaving = nullptr;
  if (m_leaving != nullptr && m_current != &next) ReleaseLeaving();
  if (m_current != nullptr && m_current != &next) {
    m_leaving = m_current;
    m_leaving->use = Slot::Use::kLeaving;
    m_leaving->surface->Halt();
    m_leaving->surface->SetAudio(audio().volume(), true);
  }
  next.use = Slot::Use::kCurrent;
  next.lastUse = ++m_useClock;
  m_current = &next;
  next.surface->SetAudio(audio().volume(), audio().muted());
  m_status = {Phase::kOpening, !play};
  if (next.ready) Present();
}

// The current clip's picture is up: it goes on top and runs, and the clip before goes.
void PlayerCore::Present() {
  m_current->surface->ShowOnTop();
  m_status.phase = Phase::kPlaying;
  if (!m_status.paused) {
    m_current->surface->Run();
    m_current->atStart = false;
  }
  ReleaseLeaving();
  m_quietUntil = m_driver->Now() + m_driver->SwitchQuiet();
}

void PlayerCore::Release(Slot& slot) {
  slot.surface->Hide();
  slot.ready = false;
  slot.atStart = false;
  slot.surface->Unload();
  if (slot.surface->Reusable()) {
    slot.use = Slot::Use::kFree;
    slot.path.clear();
  } else {
    slot.use = Slot::Use::kKept;
  }
}

void PlayerCore::ReleaseLeaving() {
  if (m_leaving == nullptr) return;
  Slot* leaving = std::exchange(m_leaving, nullptr);
  Release(*leaving);
}

void PlayerCore::Drop(Slot& slot) {
  if (m_current == &slot) m_current = nullptr;
  if (m_leaving == &slot) m_leaving = nullptr;
  for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
    if (it->get() != &slot) continue;
    m_dropped.push_back(std::move(*it));
    m_slots.erase(it);
    return;
  }
}

void PlayerCore::FillCues() {
  if (!m_started || m_driver->Now() < m_quietUntil) return;
  for (const std::wstring& path : m_wanted) {
    if (Holding(path, Slot::Use::kCued) != nullptr) continue;
    const auto retry = m_retry.find(path);
    if (retry != m_retry.end() && m_driver->Now() < retry->second.at) continue;
    if (Slot* kept = Holding(path, Slot::Use::kKept)) {
      kept->use = Slot::Use::kCued;
      if (!kept->atStart) {
        kept->ready = false;
        kept->surface->Rewind();
      }
      continue;
    }
    Slot* slot = TakeSlot(true);
    if (slot == nullptr) return;
    slot->use = Slot::Use::kCued;
    OpenIn(*slot, path);
  }
}

bool PlayerCore::IsWanted(const std::wstring& path) const {
  return std::find(m_wanted.begin(), m_wanted.end(), path) != m_wanted.end();
}

// Play after a failure tries the file once more.
bool PlayerCore::Reopen(bool play) {
  if (m_path.empty()) return Fail();
  Slot* next = SlotFor(m_path);
  if (next == nullptr) return Fail();
  SwitchTo(*next, play);
  return true;
}

// The file cannot be opened: whatever played goes, and the notify window is told.
bool PlayerCore::Fail() {
  ReleaseLeaving();
  if (m_current != nullptr) {
    Release(*m_current);
    m_current = nullptr;
  }
  PlayFailed();
  return false;
}

void PlayerCore::PlayFailed() {
  m_status = {Phase::kError, false};
  // Once for each clip, however often Play tries it again.
  if (m_failedClip == CurrentClip()) return;
  m_failedClip = CurrentClip();
  fw::PostMessageTo(m_notify, WM_PLAYER_NOTIFY, PN_PLAY_FAILED, CurrentClip());
}

void PlayerCore::OnSurfaceEvent(ClipSurface& surface, SurfaceEvent event) {
  Slot* slot = Find(surface);
  if (slot == nullptr) return;  // dropped since
  switch (event) {
    case SurfaceEvent::kReady:
      OnReady(*slot);
      break;
    case SurfaceEvent::kEnded:
      OnEnded(*slot);
      break;
    case SurfaceEvent::kFailed:
      OnFailed(*slot);
      break;
  }
}

void PlayerCore::OnReady(Slot& slot) {
  slot.ready = true;
  slot.atStart = true;
  if (slot.use == Slot::Use::kCued) m_retry.erase(slot.path);
  if (&slot == m_current && m_status.phase == Phase::kOpening) Present();
}

void PlayerCore::OnEnded(Slot& slot) {
  if (&slot != m_current || m_status.phase != Phase::kPlaying) return;
  m_status = {Phase::kEnded, false};
  fw::PostMessageTo(m_notify, WM_PLAYER_NOTIFY, PN_END_OF_MEDIA, CurrentClip());
}

void PlayerCore::OnFailed(Slot& slot) {
  if (slot.use == Slot::Use::kCued) NoteCueFailure(slot.path);
  if (!slot.surface->Usable()) {
    m_surfaceRetryDelay =
        std::clamp<Clock::duration>(m_surfaceRetryDelay * 2, kFirstRetry, kLongestRetry);
    m_surfaceRetryAt = m_driver->Now() + m_surfaceRetryDelay;
  }
  if (&slot == m_current) {
    // Nothing more of it shows: the clip it replaced goes too.
    ReleaseLeaving();
    if (m_status.HasFile()) PlayFailed();
    m_current = nullptr;
  }
  if (&slot == m_leaving) m_leaving = nullptr;
  // A surface bound to a file that failed is never used again (it would fail again); a
  // reusable one takes the next file.
  if (!slot.surface->Usable() || !slot.surface->Reusable()) {
    Drop(slot);
  } else {
    Release(slot);
  }
  FillCues();
}

void PlayerCore::NoteCueFailure(const std::wstring& path) {
  Retry& retry = m_retry[path];
  retry.delay = std::clamp<Clock::duration>(retry.delay * 2, kFirstRetry, kLongestRetry);
  retry.at = m_driver->Now() + retry.delay;
}

void PlayerCore::OnTick() {
  m_dropped.clear();
  for (const std::wstring& path : m_wanted) {
    if (Holding(path, Slot::Use::kCued) == nullptr) {
      FillCues();
      return;
    }
  }
}

int PlayerCore::CuesReady() const {
  int count = 0;
  for (const auto& slot : m_slots) count += slot->use == Slot::Use::kCued && slot->ready ? 1 : 0;
  return count;
}

long long PlayerCore::FramesDrawn() const {
  if (m_current == nullptr || !m_current->ready || !m_current->surface) return 0;
  return m_current->surface->FramesDrawn();
}

}  // namespace playback::detail
