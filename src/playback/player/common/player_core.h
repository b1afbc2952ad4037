// The one player core: what every media library's CAVPlayer does the same way, written once
// above thin drivers (clip_surface.h). It keeps the clips named by Cue prepared in surfaces of
// their own, switches to a prepared clip by showing and running it and lets the old one go
// once the new picture is up, posts the notices of the current clip only (once per clip),
// and retries what failed with back-off instead of at every turn of a ring.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "clip_surface.h"
#include "playback_status.h"
#include "player_backend.h"

namespace playback::detail {

class PlayerCore final : public PlayerBackend, private SurfaceEvents {
 public:
  // A clip that failed as a cue is tried again after this, doubling up to the longest.
  static constexpr std::chrono::seconds kFirstRetry{1};
  static constexpr std::chrono::seconds kLongestRetry{60};

  explicit PlayerCore(std::unique_ptr<SurfaceDriver> driver);
  ~PlayerCore() override;

  bool Init() override;
  void SetHWND(HWND video, HWND notify) override;
  void Close() override;
  bool OpenFile(const wchar_t* path, int play) override;
  void Cue(const std::vector<std::wstring>& paths) override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  PLAY_STATE GetPlayState() const override { return m_status.State(); }
  double GetPosition() const override;

  int CuesReady() const override;
  long long FramesDrawn() const override;

 protected:
  void SeekBy(double seconds) override;
  void ApplyAudio(const AudioLevel& level) override;

 private:
  struct Slot {
    enum class Use { kFree, kCued, kCurrent, kLeaving, kKept };
    std::unique_ptr<ClipSurface> surface;
    Use use = Use::kFree;
    std::wstring path;     // the file it holds or is opening, as the program named it
    bool ready = false;    // paused on its first picture, or shown since
    bool atStart = false;  // ready and never run since
    std::uint64_t lastUse = 0;
  };
  struct Retry {
    std::chrono::steady_clock::time_point at;
    std::chrono::steady_clock::duration delay{};
  };
  using Clock = std::chrono::steady_clock;

  void OnSurfaceEvent(ClipSurface& surface, SurfaceEvent event) override;
  void OnTick() override;

  Slot* Find(const ClipSurface& surface);
  Slot* Holding(const std::wstring& path, Slot::Use use);
  // The slot that will show the file: its cue, a kept surface of it, or one opening it now.
  Slot* SlotFor(const std::wstring& path);
  // A surface that can take a new file: free, new, or one let go for it; null when none.
  Slot* TakeSlot(bool forCue);
  void OpenIn(Slot& slot, const std::wstring& path);
  void SwitchTo(Slot& next, bool play);
  void Present();
  void Release(Slot& slot);
  void ReleaseLeaving();
  void Drop(Slot& slot);
  void FillCues();
  bool IsWanted(const std::wstring& path) const;
  bool Reopen(bool play);
  bool Fail();
  void PlayFailed();
  void OnReady(Slot& slot);
  void OnEnded(Slot& slot);
  void OnFailed(Slot& slot);
  void NoteCueFailure(const std::wstring& path);

  std::unique_ptr<SurfaceDriver> m_driver;
  std::vector<std::unique_ptr<Slot>> m_slots;
  // Slots given up while a driver was delivering their events: they go at the next call.
  std::vector<std::unique_ptr<Slot>> m_dropped;
  Slot* m_current = nullptr;  // the clip the program opened last
  Slot* m_leaving = nullptr;  // the clip it replaced, on screen until the new picture is up
  std::vector<std::wstring> m_wanted;     // named by Cue, not current
  std::map<std::wstring, Retry> m_retry;  // cues that failed, and when to try them again
  Clock::time_point m_quietUntil{};
  Clock::time_point m_surfaceRetryAt{};  // a surface could not be had: not before then
  Clock::duration m_surfaceRetryDelay{};
  HWND m_notify = nullptr;
  HWND m_video = nullptr;
  bool m_started = false;  // SetHWND named the windows
  std::wstring m_path;     // the file opened last
  PlaybackStatus m_status;
  LPARAM m_failedClip = -1;  // the clip PN_PLAY_FAILED was posted for last
  std::uint64_t m_useClock = 0;
};

}  // namespace playback::detail
