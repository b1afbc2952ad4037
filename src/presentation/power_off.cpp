// COrvantaDlg: the scheduled power-off. The hour is read once at start-up; a minute timer
// compares it with the local hour and makes one forced power-off request when they match.
#include "platform/power_off.h"

#include "config/profile.h"
#include "config/settings_keys.h"
#include "platform/clock.h"
#include "presentation/orvanta_dlg.h"

void COrvantaDlg::SetUpPowerOff() {
  m_nPowerOffHour = profile::GetInt(settings::kSectionConfig, settings::kKeyPowerOffHour, 0,
                                    settings::kConfigFilePath);
  if (m_nPowerOffHour == 0) return;
  if (m_nPowerOffHour == 24) m_nPowerOffHour = 0;
  SetTimer(TIMER_POWER_OFF, 60000);
}

void COrvantaDlg::CheckPowerOff() {
  if (platform::CurrentLocalHour() != m_nPowerOffHour) return;
  // One attempt only: a refused request is not repeated.
  KillTimer(TIMER_POWER_OFF);
  // A forced power-off ends the program without its end-of-dialog save, so the slots and
  // timings changed in this run are written first, exactly as the end of the dialog does.
  SaveSettings();
  platform::EnableShutdownPrivilege();
  platform::RequestForcedPowerOff();
}
