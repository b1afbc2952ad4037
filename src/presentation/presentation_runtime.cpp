// COrvantaDlg: the rings, the presence trigger, the playback events and the timers.
#include "framework/system.h"
#include "presentation/orvanta_dlg.h"

namespace {

// Round-robin from the index, skipping empty slots; the index ends one past the slot
// taken. A ring with every slot empty gives an empty path after one turn instead of
// looping for ever (the editor can clear slots while the presentation runs).
std::wstring NextClip(const std::wstring (&ring)[settings::kSlotCount], int& index) {
  index %= settings::kSlotCount;
  if (index < 0) index += settings::kSlotCount;
  for (int tries = 0; tries < settings::kSlotCount && ring[index].empty(); ++tries) {
    index = (index + 1) % settings::kSlotCount;
  }
  const std::wstring taken = ring[index];
  ++index;
  return taken;
}

}  // namespace

std::wstring COrvantaDlg::NextWaitClip() { return NextClip(m_strWaitList, m_nWaitIndex); }

std::wstring COrvantaDlg::NextPlayClip() { return NextClip(m_strPlayList, m_nPlayIndex); }

bool COrvantaDlg::IsPlaybackVisible() { return m_dlgPlay.IsWindowVisible() != FALSE; }

void COrvantaDlg::PlayClip(const std::wstring& path) {
  m_dlgPlay.SetCurFile(path);
  m_dlgPlay.OpenAndPlay();
}

void COrvantaDlg::StartPresentation() {
  if (m_strWaitList[0].empty()) {
    MessageBox(L"至少得在第一行添加待机视频", L"提示", MB_OK);
    return;
  }
  if (m_strPlayList[0].empty()) {
    MessageBox(L"至少得在第一行添加感应视频", L"提示", MB_OK);
    return;
  }
  if (IsPlaybackVisible()) return;
  m_nWaitIndex = 0;
  m_nPlayIndex = 0;
  PlayClip(NextWaitClip());
  fw::ShowCursor(FALSE);
  m_dlgPlay.ShowWindow(SW_SHOW);
}

void COrvantaDlg::TriggerPresence() {
  if (!IsPlaybackVisible()) return;
  if (m_dlgPlay.Player().GetPlayState() == PS_PAUSED) return;
  KillTimer(TIMER_SENSOR_WAIT);
  KillTimer(TIMER_PRESENCE_HOLD);
  m_bPresence = 1;
  if (m_bSensorClip == 0) {
    m_bSensorClip = 1;
    PlayClip(NextPlayClip());
  }
  SetTimer(TIMER_PRESENCE_HOLD, static_cast<UINT>(m_nResetComSecond) * 1000);
}

void COrvantaDlg::ResetSensorSequence() {
  m_nPlayIndex = 0;
  m_bPresence = 0;
}

void COrvantaDlg::OnHotKey(UINT id, UINT modifiers, UINT virtualKey) {
  if (static_cast<int>(id) == m_nHotKeyLeftBrace) {
    if (modifiers == MOD_SHIFT && virtualKey == VK_OEM_4) TriggerPresence();
  } else if (static_cast<int>(id) == m_nHotKeyEnter) {
    if (virtualKey == VK_RETURN) TriggerPresence();
  }
  CDialog::OnHotKey(id, modifiers, virtualKey);
}

LRESULT COrvantaDlg::OnPlaybackEvent(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0) return 0;
  if (wParam == PBE_CLIP_DONE) {
    if (m_bPresence == 1) {
      if (IsPlaybackVisible()) PlayClip(NextPlayClip());
      m_bSensorClip = 1;
    } else if (m_bSensorClip == 1) {
      SetTimer(TIMER_SENSOR_WAIT, static_cast<UINT>(m_nWaitTime) * 1000);
      m_bSensorClip = 0;
    } else {
      if (IsPlaybackVisible()) PlayClip(NextWaitClip());
      m_bSensorClip = 0;
    }
  } else if (wParam == PBE_USER_EXIT) {
    m_bSensorClip = 0;
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
  }
  return 0;
}

void COrvantaDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case TIMER_PRESENCE_HOLD:
      m_bPresence = 0;
      KillTimer(TIMER_PRESENCE_HOLD);
      break;
    case TIMER_SENSOR_WAIT:
      m_nPlayIndex = 0;
      KillTimer(TIMER_SENSOR_WAIT);
      if (IsPlaybackVisible()) PlayClip(NextWaitClip());
      m_bPresence = 0;
      m_bSensorClip = 0;
      break;
    case TIMER_DELAYED_START:
      KillTimer(TIMER_DELAYED_START);
      StartPresentation();
      break;
    case TIMER_POWER_OFF:
      CheckPowerOff();
      break;
    default:
      break;
  }
  CDialog::OnTimer(id);
}
