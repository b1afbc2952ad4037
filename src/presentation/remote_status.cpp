// COrvantaDlg: the presentation's part of a status reply, from the controller's state.
#include "presentation/orvanta_dlg.h"

void COrvantaDlg::FillStatus(remote::KioskStatus& status, bool clipRunning) {
  const presentation::PresentationStatus presentation = m_controller.Status(clipRunning);
  status.state = presentation.state;
  if (!presentation.clipPath.empty()) {
    status.clip = GetFileNameFromPath(presentation.clipPath);
    status.slot = presentation.slot;
  }
  status.presence = presentation.presence;
  status.lastTriggerS = presentation.lastTriggerS;
}
