// COrvantaDlg: what the presentation is doing, for the controller's status query.
#include <chrono>

#include "presentation/orvanta_dlg.h"

void COrvantaDlg::FillStatus(remote::KioskStatus& status) {
  const PLAY_STATE playing = m_dlgPlay.Player().GetPlayState();
  const bool clipOnScreen = m_nCurrentSlot > 0 && (playing == PS_PLAYING || playing == PS_PAUSED ||
                                                   playing == PS_OPENING || playing == PS_BUFFERING);
  if (!IsPlaybackVisible()) {
    status.state = L"dialog";
  } else if (m_bSensorWait) {
    status.state = L"wait";
  } else if (!clipOnScreen) {
    status.state = L"stopped";
  } else {
    status.state = m_bSensorClip == 1 ? L"sensor" : L"standby";
  }
  if (IsPlaybackVisible() && clipOnScreen) {
    status.clip = GetFileNameFromPath(m_strCurrentClip);
    status.slot = m_nCurrentSlot;
  }
  status.presence = m_bPresence == 1;
  status.lastTriggerS =
      m_bTriggered ? std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::steady_clock::now() - m_lastTrigger)
                         .count()
                   : -1;
}
