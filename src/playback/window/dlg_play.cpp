#include "playback/dlg_play.h"

#include <string>

#include "config/profile.h"
#include "config/settings_keys.h"
#include "framework/app.h"
#include "framework/messages.h"
#include "framework/system.h"
#include "remote/remote_command.h"
#include "remote/udp_control.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CDlgPlay, fw::CDialog)
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_PLAYER_NOTIFY, &CDlgPlay::OnPlayerNotify)
ON_MESSAGE(WM_PLAYER_WAKEUP, &CDlgPlay::OnPlayerWakeup)
ON_MESSAGE(WM_REMOTE_COMMAND, &CDlgPlay::OnRemoteCommand)
END_MESSAGE_MAP()

CDlgPlay::CDlgPlay() : CDialog(IDD_PLAY) {}

CDlgPlay::~CDlgPlay() {
  m_player.Stop();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CDlgPlay::SetCurFile(const std::wstring& path) { m_strCurFile = path; }

void CDlgPlay::OpenAndPlay() {
  if (m_strCurFile.empty()) return;
  ShowSurface();
  m_player.OpenFile(m_strCurFile.c_str(), 1);
}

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

  m_player.Volume(profile::GetInt(settings::kSectionConfig, settings::kKeyPlayVolume, 0,
                                  settings::kConfigFilePath));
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

LRESULT CDlgPlay::OnPlayerNotify(WPARAM wParam, LPARAM) {
  if (wParam != PN_END_OF_MEDIA) return 0;
  m_playCtrl.ShowWindow(SW_HIDE);
  fw::SendMessageTo(m_hOwnerWnd, WM_PLAYBACK_EVENT, PBE_CLIP_DONE, 0);
  return 0;
}

LRESULT CDlgPlay::OnPlayerWakeup(WPARAM, LPARAM) {
  m_player.OnWakeup();
  return 0;
}

void CDlgPlay::WriteVolume() {
  profile::WriteString(settings::kSectionConfig, settings::kKeyPlayVolume,
                       std::to_wstring(m_player.GetVolume()), settings::kConfigFilePath);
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
      m_playCtrl.ShowWindow(SW_HIDE);
      m_player.Stop();
      if (auto* target = dynamic_cast<RemoteStopTarget*>(fw::AfxGetMainWnd())) {
        target->ResetSensorSequence();
      }
      fw::SendMessageTo(m_hOwnerWnd, WM_PLAYBACK_EVENT, PBE_CLIP_DONE, 0);
      break;
    case RC_VOLUME_UP:
      m_player.VolumeIncrease();
      WriteVolume();
      break;
    case RC_VOLUME_DOWN:
      m_player.VolumeReduce();
      WriteVolume();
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
