// COrvantaDlg as the adapter of the presentation controller: its messages become events,
// the controller's requests become window calls. Nothing here decides what plays.
#include <string>
#include <vector>

#include "framework/system.h"
#include "platform/clock.h"
#include "presentation/orvanta_dlg.h"

using presentation::Timer;

// --- Messages into events --------------------------------------------------------------

std::wstring COrvantaDlg::NextWaitClip() { return m_controller.NextWaitClip(); }

std::wstring COrvantaDlg::NextPlayClip() { return m_controller.NextPlayClip(); }

void COrvantaDlg::StartPresentation() { m_controller.Handle(presentation::StartPressed{}); }

// The brace key counts only with Shift as its sole modifier; Enter counts whatever modifiers come
// with it. Other hotkeys pass straight to the base class.
void COrvantaDlg::OnHotKey(UINT id, UINT modifiers, UINT virtualKey) {
  const bool brace = static_cast<int>(id) == m_nHotKeyLeftBrace && modifiers == MOD_SHIFT &&
                     virtualKey == VK_OEM_4;
  const bool enter = static_cast<int>(id) == m_nHotKeyEnter && virtualKey == VK_RETURN;
  if (brace || enter) {
    // The pause state is sampled at the key press and travels with the event: while paused, the
    // controller records the trigger but starts no clip and leaves the timers alone.
    m_controller.Handle(presentation::PresenceKey{m_dlgPlay.IsPlayerPaused()});
  }
  CDialog::OnHotKey(id, modifiers, virtualKey);
}

// From the playback window, lParam 0: the clip on screen ended, or the operator pressed Esc.
LRESULT COrvantaDlg::OnPlaybackEvent(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0) return 0;
  if (wParam == PBE_CLIP_DONE) {
    // The message names no clip, so the id now on screen is filled in and the controller's
    // comparison with currentId holds.
    m_controller.Handle(presentation::ClipEnded{m_controller.State().currentId});
  } else if (wParam == PBE_USER_EXIT) {
    m_controller.Handle(presentation::OperatorEsc{});
  }
  return 0;
}

void COrvantaDlg::OnClipFailed(LPARAM clip) {
  // Here the id comes with the message, so a failure of a clip already replaced is dropped by the
  // controller.
  m_controller.Handle(presentation::ClipFailed{static_cast<presentation::ClipId>(clip)});
}

void COrvantaDlg::OnRemoteStop() { m_controller.Handle(presentation::RemoteStop{}); }

void COrvantaDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case TIMER_PRESENCE_HOLD:
    case TIMER_SENSOR_WAIT:
    case TIMER_FAILED_CLIP:
    case TIMER_DELAYED_START:
    case TIMER_POWER_OFF:
      // The TIMER_ ids and the Timer values must stay numerically equal, since this cast and the
      // ones in ArmTimer and KillTimer convert directly between them.
      m_controller.Handle(presentation::TimerFired{static_cast<Timer>(id)});
      break;
    default:
      break;
  }
  CDialog::OnTimer(id);
}

// --- Requests into window calls ---------------------------------------------------------

presentation::ClipId COrvantaDlg::Play(const std::wstring& path) {
  m_dlgPlay.SetCurFile(path);
  // The file must be set before opening. The returned id becomes the controller's currentId,
  // against which later failure reports are matched; the path is empty when a ring has no clips.
  return static_cast<presentation::ClipId>(m_dlgPlay.OpenAndPlay());
}

void COrvantaDlg::Cue(const std::vector<std::wstring>& next) { m_dlgPlay.Cue(next); }

void COrvantaDlg::GoBlack() { m_dlgPlay.GoBlack(); }

void COrvantaDlg::ShowPlayback() {
  fw::ShowCursor(FALSE);
  m_dlgPlay.ShowWindow(SW_SHOW);
}

void COrvantaDlg::ShowDialog() {
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
}

// Modal: the controller's Start waits here until the box is closed, then returns without having
// changed any state.
void COrvantaDlg::ShowMessage(const wchar_t* text) { MessageBox(text, L"提示", MB_OK); }

void COrvantaDlg::ArmTimer(Timer timer, unsigned ms) {
  // A window timer repeats until killed, so the controller kills its one-shot timers once they
  // fire, while the hourly power-off check relies on the repetition.
  SetTimer(static_cast<UINT_PTR>(timer), ms);
}

// This member hides the base class's function of the same name, hence the explicit CDialog
// qualification.
void COrvantaDlg::KillTimer(Timer timer) { CDialog::KillTimer(static_cast<UINT_PTR>(timer)); }

std::chrono::steady_clock::time_point COrvantaDlg::Now() const {
  return std::chrono::steady_clock::now();
}

int COrvantaDlg::LocalHour() const { return platform::CurrentLocalHour(); }
