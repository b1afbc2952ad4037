#include "playback/dlg_play.h"

#include <chrono>
#include <string>
#include <utility>

#include "config/settings_store.h"
#include "eventlog/event_log.h"
#include "framework/messages.h"
#include "framework/system.h"
#include "guardian/liveness.h"
#include "platform/utf8.h"
#include "remote/remote_command.h"
#include "remote/status_report.h"
#include "remote/udp_control.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CDlgPlay, fw::CDialog)
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_PLAYER_NOTIFY, &CDlgPlay::OnPlayerNotify)
ON_MESSAGE(WM_REMOTE_COMMAND, &CDlgPlay::OnRemoteCommand)
ON_MESSAGE(WM_REMOTE_STATUS, &CDlgPlay::OnRemoteStatus)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// A clip that keeps failing is logged once an hour, not at every turn of the ring.
eventlog::Throttle& FailedClipLog() {
  static eventlog::Throttle throttle(std::chrono::hours(1));
  return throttle;
}

}  // namespace

CDlgPlay::CDlgPlay(PlaybackWindowOwner& owner) : CDialog(IDD_PLAY), m_owner(owner) {}

CDlgPlay::~CDlgPlay() {
  m_player.Stop();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CDlgPlay::SetCurFile(const std::wstring& path) { m_strCurFile = path; }

LPARAM CDlgPlay::OpenAndPlay() {
  if (!m_strCurFile.empty()) {
    ShowSurface();
    m_clipStarted = std::chrono::steady_clock::now();
    m_player.OpenFile(m_strCurFile.c_str(), 1);
  }
  return m_player.CurrentClip();
}

void CDlgPlay::Cue(const std::vector<std::wstring>& next) { m_player.Cue(next); }

void CDlgPlay::GoBlack() {
  m_playCtrl.ShowWindow(SW_HIDE);
  m_player.Stop();
}

bool CDlgPlay::IsPlayerPaused() const { return m_player.GetPlayState() == PS_PAUSED; }

void CDlgPlay::ShowSurface() {
  if (!m_playCtrl.IsWindowVisible()) m_playCtrl.ShowWindow(SW_SHOW);
}

BOOL CDlgPlay::OnInitDialog() {
  CDialog::OnInitDialog();
  m_playCtrl.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, this,
                    IDC_PLAY_CTRL);
  m_player.Init();
  m_player.SetHWND(m_playCtrl.GetSafeHwnd(), GetSafeHwnd());

  MoveWindow(0, 0, fw::GetSystemMetrics(SM_CXSCREEN), fw::GetSystemMetrics(SM_CYSCREEN), TRUE);
  RECT client;
  GetClientRect(&client);
  m_playCtrl.MoveWindow(0, 0, client.right - client.left, client.bottom - client.top, TRUE);
  m_playCtrl.ShowWindow(SW_SHOW);

  // Remote commands are sent here whether or not the listener runs.
  g_udpControl.hTargetWnd = GetSafeHwnd();

  m_player.Volume(m_owner.Settings().ReadPlayVolume());
  SetTimer(TIMER_HEALTH_LOG, kHealthLogMs);
  return TRUE;
}

BOOL CDlgPlay::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    if (msg->wParam == VK_RETURN) return TRUE;
    if (msg->wParam == VK_ESCAPE) {
      fw::ShowCursor(TRUE);
      m_player.Stop();
      fw::SendMessageTo(m_hOwnerWnd, WM_PLAYBACK_EVENT, PBE_USER_EXIT, 0);
      ShowWindow(SW_HIDE);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL CDlgPlay::OnEraseBkgnd(fw::CDC* dc) {
  RECT rect;
  GetClientRect(&rect);
  if (dc != nullptr) dc->FillSolidRect(rect, RGB(0, 0, 0));
  return TRUE;
}

LRESULT CDlgPlay::OnPlayerNotify(WPARAM wParam, LPARAM lParam) {
  // The notice of a clip that a trigger, a remote stop or the wait timer has replaced since
  // it was posted: what plays now was decided without it.
  if (lParam != m_player.CurrentClip()) return 0;
  if (wParam == PN_END_OF_MEDIA) {
    ClipDone();
  } else if (wParam == PN_PLAY_FAILED) {
    // The owner decides how long the screen stays black before the ring goes on.
    ++m_nFailedClips;
    if (FailedClipLog().Allow(m_strCurFile, std::chrono::steady_clock::now())) {
      eventlog::Write(L"clip could not be played: " + m_strCurFile);
    }
    m_playCtrl.ShowWindow(SW_HIDE);
    m_owner.OnClipFailed(lParam);
  }
  return 0;
}

void CDlgPlay::ClipDone() {
  m_playCtrl.ShowWindow(SW_HIDE);
  fw::SendMessageTo(m_hOwnerWnd, WM_PLAYBACK_EVENT, PBE_CLIP_DONE, 0);
}

void CDlgPlay::OnTimer(UINT_PTR id) {
  if (id == TIMER_HEALTH_LOG) {
    WriteHealth();
  } else if (id == TIMER_VOLUME_WRITE) {
    if (std::exchange(m_volumeDirty, false)) {
      WriteVolume();
    } else {
      KillTimer(TIMER_VOLUME_WRITE);
      m_volumeTimer = false;
    }
  }
  CDialog::OnTimer(id);
}

void CDlgPlay::OnDestroy() {
  // The last level of a burst of volume commands is not lost at exit.
  if (std::exchange(m_volumeDirty, false)) WriteVolume();
  KillTimer(TIMER_VOLUME_WRITE);
  m_volumeTimer = false;
  KillTimer(TIMER_HEALTH_LOG);
  // The video child still exists here; the player's own windows in it go first.
  m_player.Close();
  CDialog::OnDestroy();
}

void CDlgPlay::VolumeChanged() {
  if (m_volumeTimer) {
    m_volumeDirty = true;
    return;
  }
  WriteVolume();
  m_volumeTimer = true;
  SetTimer(TIMER_VOLUME_WRITE, kVolumeWriteMs);
}

LRESULT CDlgPlay::OnRemoteStatus(WPARAM, LPARAM lParam) {
  auto* status = reinterpret_cast<remote::KioskStatus*>(lParam);
  if (status == nullptr) return 0;
  const PLAY_STATE state = m_player.GetPlayState();
  m_owner.FillStatus(*status, state == PS_PLAYING || state == PS_PAUSED || state == PS_OPENING ||
                                  state == PS_BUFFERING);
  status->paused = m_player.GetPlayState() == PS_PAUSED;
  status->volume = m_player.GetVolume();
  status->failedClips = m_nFailedClips;
  status->framesDrawn = status->clip.empty() ? 0 : m_player.GetFramesDrawn();
  status->uiDelayMs = liveness::WorstUiDelayLastMinute();
  if (!status->clip.empty()) {
    status->playingS = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - m_clipStarted)
                           .count();
  }
  return 0;
}

// The same figures as the reply to a controller's status query, in the same words.
void CDlgPlay::WriteHealth() {
  remote::KioskStatus status;
  OnRemoteStatus(0, reinterpret_cast<LPARAM>(&status));
  status.uptimeS = remote::ProcessUptimeSeconds();
  eventlog::Write(L"health " + platform::FromUtf8(remote::FormatStatus(status)));
}

void CDlgPlay::WriteVolume() {
  m_owner.Settings().WritePlayVolume(m_player.GetVolume());
}

LRESULT CDlgPlay::OnRemoteCommand(WPARAM wParam, LPARAM lParam) {
  const int value = static_cast<int>(lParam);
  switch (wParam) {
    case RC_SPEED:
      m_player.SeekForward();
      break;
    case RC_REWIND:
      m_player.SeekBackward();
      break;
    case RC_PLAY:
    case RC_RESUME:
      ShowSurface();
      m_player.Play();
      break;
    case RC_PAUSE:
      m_player.Pause();
      break;
    case RC_STOP:
      // What a stop means for the presentation is the owner's: it has the screen go black
      // (GoBlack) and decides what plays next.
      m_owner.OnRemoteStop();
      break;
    case RC_VOLUME_UP:
      m_player.VolumeIncrease();
      VolumeChanged();
      break;
    case RC_VOLUME_DOWN:
      m_player.VolumeReduce();
      VolumeChanged();
      break;
    case RC_VOLUME_SET:
      m_player.Volume(value >= 1 ? value : 0);
      break;
    case RC_MUTE_ON:
      m_player.SetMute(1);
      break;
    case RC_MUTE_OFF:
      m_player.SetMute(0);
      break;
    default:  // RC_PLAY_PREV, RC_PLAY_NEXT, RC_PLAY_MODE, RC_OTHER and unknown codes
      break;
  }
  return 0;
}
