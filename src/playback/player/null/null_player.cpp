// Null backend of CAVPlayer, for unit tests: the player core over the null driver (a
// simulated media library: no picture, no sound, a clock that moves only when the test says).
// Every call is logged for the test to inspect; a clip ends when the test ends it or
// advances the clock past its end.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "null_driver.h"
#include "playback/testing/player_log.h"
#include "player_backend.h"
#include "player_core.h"

namespace playback {
namespace {

using testing::PlayerCall;
using testing::PlayerLog;

class NullPlayer;

// Null players alive, oldest first: the newest is the one a test ends clips of.
std::vector<NullPlayer*>& LivePlayers() {
  static std::vector<NullPlayer*> players;
  return players;
}

// The surfaces are reusable and three at most, as with libmpv's cores.
constexpr std::size_t kNullSurfaces = 3;

// Logs each call, then hands it to the core, which alone decides what happens.
class NullPlayer final : public detail::PlayerBackend {
 public:
  NullPlayer() : m_core(MakeDriver()) { LivePlayers().push_back(this); }
  ~NullPlayer() override {
    PlayerLog().emplace_back("~CAVPlayer");
    std::erase(LivePlayers(), this);
  }

  bool Init() override {
    PlayerLog().emplace_back("Init");
    return m_core.Init();
  }

  void SetHWND(HWND video, HWND notify) override {
    PlayerLog().emplace_back("SetHWND", video, notify);
    m_core.SetHWND(video, notify);
  }

  void Close() override {
    PlayerLog().emplace_back("Close");
    m_cued.clear();
    m_core.Close();
  }

  bool OpenFile(const wchar_t* path, int play) override {
    PlayerLog().emplace_back("OpenFile", std::wstring(path ? path : L""), play);
    // As the real players do: a cued file opened is no longer cued until it is named again.
    std::erase(m_cued, std::wstring(path ? path : L""));
    return m_core.OpenFile(path, play);
  }

  void Cue(const std::vector<std::wstring>& paths) override {
    PlayerLog().emplace_back("Cue", paths);
    m_cued = paths;
    m_core.Cue(paths);
  }
  const std::vector<std::wstring>& Cued() const { return m_cued; }

  void BeginClip() override { m_core.BeginClip(); }
  LPARAM CurrentClip() const override { return m_core.CurrentClip(); }

  void Play() override {
    PlayerLog().emplace_back("Play");
    m_core.Play();
  }

  void Pause() override {
    PlayerLog().emplace_back("Pause");
    m_core.Pause();
  }

  void Stop() override {
    PlayerLog().emplace_back("Stop");
    m_core.Stop();
  }

  void SeekForward() override {
    PlayerLog().emplace_back("SeekForward");
    m_core.SeekForward();
  }

  void SeekBackward() override {
    PlayerLog().emplace_back("SeekBackward");
    m_core.SeekBackward();
  }

  void Volume(int volume) override {
    PlayerLog().emplace_back("Volume", volume);
    PlayerBackend::Volume(volume);
    m_core.Volume(volume);
  }

  void VolumeIncrease() override {
    PlayerLog().emplace_back("VolumeIncrease");
    PlayerBackend::VolumeIncrease();
    m_core.VolumeIncrease();
  }

  void VolumeReduce() override {
    PlayerLog().emplace_back("VolumeReduce");
    PlayerBackend::VolumeReduce();
    m_core.VolumeReduce();
  }

  void SetMute(int mute) override {
    PlayerLog().emplace_back("SetMute", mute);
    PlayerBackend::SetMute(mute);
    m_core.SetMute(mute);
  }

  PLAY_STATE GetPlayState() const override { return m_core.GetPlayState(); }
  double GetPosition() const override { return m_core.GetPosition(); }
  long long FramesDrawn() const override { return m_core.FramesDrawn(); }

  // The clip on screen ends from opening or playing, as if the test had let it run (a
  // pause is let go).
  bool EndClip() {
    const PLAY_STATE state = m_core.GetPlayState();
    if (state != PS_OPENING && state != PS_PLAYING && state != PS_PAUSED) return false;
    detail::NullSurface* top = m_driver->Top();
    if (top == nullptr) return false;
    top->End();
    m_driver->DeliverEvents();
    return m_core.GetPlayState() == PS_ENDED;
  }

  detail::NullDriver& driver() { return *m_driver; }

 protected:
  void SeekBy(double) override {}
  void ApplyAudio(const detail::AudioLevel&) override {}

 private:
  std::unique_ptr<detail::SurfaceDriver> MakeDriver() {
    auto driver = std::make_unique<detail::NullDriver>(true, kNullSurfaces);
    m_driver = driver.get();
    return driver;
  }

  detail::NullDriver* m_driver = nullptr;  // owned by the core
  detail::PlayerCore m_core;
  std::vector<std::wstring> m_cued;
};

}  // namespace

namespace detail {
std::unique_ptr<PlayerBackend> CreatePlayerBackend() { return std::make_unique<NullPlayer>(); }
}  // namespace detail

namespace testing {

std::vector<PlayerCall>& PlayerLog() {
  static std::vector<PlayerCall> log;
  return log;
}

void ClearPlayerLog() { PlayerLog().clear(); }

bool EndCurrentClip() { return !LivePlayers().empty() && LivePlayers().back()->EndClip(); }

void AdvanceClips(double seconds) {
  if (!LivePlayers().empty()) LivePlayers().back()->driver().Advance(seconds);
}

void MarkUnplayable(const std::wstring& path) {
  if (!LivePlayers().empty()) LivePlayers().back()->driver().MarkUnplayable(path);
}

std::vector<std::wstring> CuedFiles() {
  return LivePlayers().empty() ? std::vector<std::wstring>{} : LivePlayers().back()->Cued();
}

void PrintTo(const PlayerCall& call, std::ostream* out) {
  *out << "{" << call.name;
  auto printPath = [out](const std::wstring& path) {
    *out << ", \"";
    for (wchar_t c : path) *out << (c < 0x80 ? static_cast<char>(c) : '?');
    *out << "\"";
  };
  if (!call.path.empty()) printPath(call.path);
  for (const std::wstring& path : call.paths) printPath(path);
  *out << ", " << call.value;
  if (call.video || call.notify) *out << ", " << call.video << ", " << call.notify;
  *out << "}";
}

}  // namespace testing
}  // namespace playback
