// CAVPlayer forwards to the backend linked in. A moved-from player has none and answers
// every call with a neutral value.
#include "playback/av_player.h"

#include <string>
#include <vector>

#include "player_backend.h"

CAVPlayer::CAVPlayer() : m_backend(playback::detail::CreatePlayerBackend()) {}
// Defaulted here and not in the header because destroying the backend needs the complete
// PlayerBackend type.
CAVPlayer::~CAVPlayer() = default;
CAVPlayer::CAVPlayer(CAVPlayer&& other) noexcept = default;
CAVPlayer& CAVPlayer::operator=(CAVPlayer&& other) noexcept = default;

bool CAVPlayer::Init() { return m_backend && m_backend->Init(); }

void CAVPlayer::SetHWND(HWND video, HWND notify) {
  if (m_backend) m_backend->SetHWND(video, notify);
}

void CAVPlayer::Close() {
  if (m_backend) m_backend->Close();
}

void CAVPlayer::Volume(int volume) {
  if (m_backend) m_backend->Volume(volume);
}

// True does not yet mean that the file plays: PlayerCore, for one, can still post PN_PLAY_FAILED
// later.
bool CAVPlayer::OpenFile(const wchar_t* path, int play) {
  if (!m_backend) return false;
  // Must come before OpenFile, which may post a failure from within the call: that notice has to
  // carry the new clip's number, not the number of the clip before.
  m_backend->BeginClip();
  return m_backend->OpenFile(path, play);
}

void CAVPlayer::Cue(const std::vector<std::wstring>& paths) {
  if (m_backend) m_backend->Cue(paths);
}

LPARAM CAVPlayer::CurrentClip() const { return m_backend ? m_backend->CurrentClip() : 0; }

// Starts no new clip number, so a replay or retry keeps the old one; PlayerCore relies on this to
// report a failing clip only once.
void CAVPlayer::Play() {
  if (m_backend) m_backend->Play();
}

void CAVPlayer::Pause() {
  if (m_backend) m_backend->Pause();
}

void CAVPlayer::Stop() {
  if (!m_backend) return;
  // An end of media posted before the stop now carries a number that differs from CurrentClip, so
  // the receiver can tell that it is out of date.
  m_backend->BeginClip();
  m_backend->Stop();
}

void CAVPlayer::SeekForward() {
  if (m_backend) m_backend->SeekForward();
}

void CAVPlayer::SeekBackward() {
  if (m_backend) m_backend->SeekBackward();
}

void CAVPlayer::VolumeIncrease() {
  if (m_backend) m_backend->VolumeIncrease();
}

void CAVPlayer::VolumeReduce() {
  if (m_backend) m_backend->VolumeReduce();
}

// The volume as set, even while muted.
int CAVPlayer::GetVolume() const { return m_backend ? m_backend->GetVolume() : 0; }

void CAVPlayer::SetMute(int mute) {
  if (m_backend) m_backend->SetMute(mute);
}

PLAY_STATE CAVPlayer::GetPlayState() const {
  return m_backend ? m_backend->GetPlayState() : PS_IDLE;
}

double CAVPlayer::GetPosition() const { return m_backend ? m_backend->GetPosition() : 0.0; }

long long CAVPlayer::GetFramesDrawn() const { return m_backend ? m_backend->FramesDrawn() : 0; }
