// COrvantaDlg: the rings, the presence trigger, the playback events and the timers.
#include <algorithm>
#include <string>
#include <vector>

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

UINT SecondsToTimerMs(int seconds) {
  return static_cast<UINT>(std::clamp(seconds, 0, kMaxTimerSeconds)) * 1000u;
}

std::wstring COrvantaDlg::NextWaitClip() { return NextClip(m_strWaitList, m_nWaitIndex); }

std::wstring COrvantaDlg::NextPlayClip() { return NextClip(m_strPlayList, m_nPlayIndex); }

bool COrvantaDlg::IsPlaybackVisible() { return m_dlgPlay.IsWindowVisible() != FALSE; }

void COrvantaDlg::PlayClip(const std::wstring& path, int slot) {
  m_nCurrentSlot = path.empty() ? 0 : slot;
  m_strCurrentClip = path;
  m_dlgPlay.SetCurFile(path);
  m_dlgPlay.OpenAndPlay();
}

void COrvantaDlg::PlayNextWaitClip() {
  const std::wstring clip = NextWaitClip();
  PlayClip(clip, m_nWaitIndex);  // the index ends one past the slot taken: its number
}

void COrvantaDlg::PlayNextSensorClip() {
  const std::wstring clip = NextPlayClip();
  PlayClip(clip, m_nPlayIndex);
}

void COrvantaDlg::CueNext() {
  int waitIndex = m_nWaitIndex;
  int playIndex = m_nPlayIndex;
  std::vector<std::wstring> next;
  for (const std::wstring& path :
       {NextClip(m_strWaitList, waitIndex), NextClip(m_strPlayList, playIndex)}) {
    if (!path.empty() && std::find(next.begin(), next.end(), path) == next.end()) {
      next.push_back(path);
    }
  }
  // Named after every change even when the list is the same: the player takes a clip out of
  // its cues when it opens it, and in a ring of one clip (or a sensor ring of one) the clip
  // just opened is also the next one.
  m_dlgPlay.Player().Cue(next);
}

void COrvantaDlg::StartSensorWait() {
  m_bSensorWait = true;
  SetTimer(TIMER_SENSOR_WAIT, SecondsToTimerMs(m_nWaitTime));
}

void COrvantaDlg::StopSensorWait() {
  m_bSensorWait = false;
  KillTimer(TIMER_SENSOR_WAIT);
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
  PlayNextWaitClip();
  fw::ShowCursor(FALSE);
  m_dlgPlay.ShowWindow(SW_SHOW);
  CueNext();
}

void COrvantaDlg::TriggerPresence() {
  if (!IsPlaybackVisible()) return;
  if (m_dlgPlay.Player().GetPlayState() == PS_PAUSED) return;
  StopSensorWait();
  KillTimer(TIMER_PRESENCE_HOLD);
  m_bPresence = 1;
  if (m_bSensorClip == 0) {
    m_bSensorClip = 1;
    PlayNextSensorClip();
    CueNext();
  }
  SetTimer(TIMER_PRESENCE_HOLD, SecondsToTimerMs(m_nResetComSecond));
}

void COrvantaDlg::ResetSensorSequence() {
  m_nPlayIndex = 0;
  m_bPresence = 0;
  CueNext();
}

void COrvantaDlg::OnHotKey(UINT id, UINT modifiers, UINT virtualKey) {
  const bool brace = static_cast<int>(id) == m_nHotKeyLeftBrace && modifiers == MOD_SHIFT &&
                     virtualKey == VK_OEM_4;
  const bool enter = static_cast<int>(id) == m_nHotKeyEnter && virtualKey == VK_RETURN;
  if (brace || enter) {
    // The sensor fired, whatever the presentation does with it: a controller asking for the
    // status learns that the sensor still works.
    m_bTriggered = true;
    m_lastTrigger = std::chrono::steady_clock::now();
    TriggerPresence();
  }
  CDialog::OnHotKey(id, modifiers, virtualKey);
}

LRESULT COrvantaDlg::OnPlaybackEvent(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0) return 0;
  if (wParam == PBE_CLIP_DONE) {
    m_nCurrentSlot = 0;
    if (m_bPresence == 1) {
      if (IsPlaybackVisible()) PlayNextSensorClip();
      m_bSensorClip = 1;
    } else if (m_bSensorClip == 1) {
      StartSensorWait();
      m_bSensorClip = 0;
    } else {
      if (IsPlaybackVisible()) PlayNextWaitClip();
      m_bSensorClip = 0;
    }
    CueNext();
  } else if (wParam == PBE_USER_EXIT) {
    m_bSensorClip = 0;
    m_nCurrentSlot = 0;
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
      StopSensorWait();
      if (IsPlaybackVisible()) PlayNextWaitClip();
      m_bPresence = 0;
      m_bSensorClip = 0;
      CueNext();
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
