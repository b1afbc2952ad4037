// Null backend of CAVPlayer, for unit tests: plays nothing, logs every call for the test to
// inspect, and follows the same states as the real players. A clip ends only when the test
// says so (playback::testing::EndCurrentClip).
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/messages.h"
#include "playback/testing/player_log.h"
#include "playback_status.h"
#include "player_backend.h"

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

class NullPlayer final : public detail::PlayerBackend {
 public:
  NullPlayer() { LivePlayers().push_back(this); }
  ~NullPlayer() override {
    PlayerLog().emplace_back("~CAVPlayer");
    std::erase(LivePlayers(), this);
  }

  bool Init() override {
    PlayerLog().emplace_back("Init");
    return true;
  }

  void SetHWND(HWND video, HWND notify) override {
    PlayerLog().emplace_back("SetHWND", video, notify);
    m_notify = notify;
  }

  void Close() override {
    PlayerLog().emplace_back("Close");
    m_notify = nullptr;
    m_cued.clear();
    m_status = {};
  }

  bool OpenFile(const wchar_t* path, int play) override {
    std::wstring file = path ? path : L"";
    PlayerLog().emplace_back("OpenFile", file, play);
    if (file.empty()) return false;
    // As the real players do: a cued file opened is no longer cued until it is named again.
    std::erase(m_cued, file);
    m_status = {detail::Phase::kPlaying, play == 0};
    m_position = 0.0;
    return true;
  }

  void Cue(const std::vector<std::wstring>& paths) override {
    PlayerLog().emplace_back("Cue", paths);
    m_cued = paths;
  }
  const std::vector<std::wstring>& Cued() const { return m_cued; }

  void Play() override {
    PlayerLog().emplace_back("Play");
    if (m_status.phase == detail::Phase::kIdle) return;
    if (!m_status.HasFile() || m_status.phase == detail::Phase::kEnded) m_position = 0.0;
    m_status = {detail::Phase::kPlaying, false};
  }

  void Pause() override {
    PlayerLog().emplace_back("Pause");
    if (m_status.HasFile()) m_status.paused = true;
  }

  void Stop() override {
    PlayerLog().emplace_back("Stop");
    if (m_status.phase != detail::Phase::kIdle) m_status = {detail::Phase::kStopped, false};
  }

  void SeekForward() override {
    PlayerLog().emplace_back("SeekForward");
    PlayerBackend::SeekForward();
  }

  void SeekBackward() override {
    PlayerLog().emplace_back("SeekBackward");
    PlayerBackend::SeekBackward();
  }

  void Volume(int volume) override {
    PlayerLog().emplace_back("Volume", volume);
    PlayerBackend::Volume(volume);
  }

  void VolumeIncrease() override {
    PlayerLog().emplace_back("VolumeIncrease");
    PlayerBackend::VolumeIncrease();
  }

  void VolumeReduce() override {
    PlayerLog().emplace_back("VolumeReduce");
    PlayerBackend::VolumeReduce();
  }

  void SetMute(int mute) override {
    PlayerLog().emplace_back("SetMute", mute);
    PlayerBackend::SetMute(mute);
  }

  PLAY_STATE GetPlayState() const override { return m_status.State(); }
  double GetPosition() const override { return m_position; }

  // A clip ends from opening or playing, as if the test had let it run (a pause is let go).
  bool EndClip() {
    if (m_status.phase != detail::Phase::kOpening && m_status.phase != detail::Phase::kPlaying) {
      return false;
    }
    m_status = {detail::Phase::kEnded, false};
    fw::PostMessageTo(m_notify, WM_PLAYER_NOTIFY, PN_END_OF_MEDIA, CurrentClip());
    return true;
  }

 protected:
  // With no real file, positions only move by seeking and never go below the start.
  void SeekBy(double seconds) override {
    if (m_status.HasFile()) m_position = std::max(0.0, m_position + seconds);
  }
  void ApplyAudio(const detail::AudioLevel&) override {}

 private:
  HWND m_notify = nullptr;
  detail::PlaybackStatus m_status;
  double m_position = 0.0;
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
