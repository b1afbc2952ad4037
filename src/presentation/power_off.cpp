// COrvantaDlg: the scheduled power-off. The hour is read once at start-up; a minute timer
// compares it with the local hour and makes one forced power-off request when they match.
#include "platform/power_off.h"

#include <chrono>
#include <string>

#include "config/profile.h"
#include "config/settings_keys.h"
#include "eventlog/event_log.h"
#include "guardian/guarded_child.h"
#include "platform/clock.h"
#include "presentation/orvanta_dlg.h"

namespace {

// Whatever the disk or the system does, the request holds the UI thread no longer than
// 0.4 s for the log's lines before it, 1.2 s for the system's answer and 0.3 s for the log's
// lines after it: under 2 s in all.
constexpr auto kLogBeforeLimit = std::chrono::milliseconds(400);
constexpr auto kAnswerLimit = platform::kPowerOffAnswerLimit;
constexpr auto kLogAfterLimit = std::chrono::milliseconds(300);

}  // namespace

void COrvantaDlg::SetUpPowerOff() {
  m_nPowerOffHour = profile::GetInt(settings::kSectionConfig, settings::kKeyPowerOffHour, 0,
                                    settings::kConfigFilePath);
  // 0 is "no power-off"; so is any hour below it (-1 would otherwise match the local hour
  // the clock reports when it cannot tell the time).
  if (m_nPowerOffHour <= 0) return;
  if (m_nPowerOffHour == 24) m_nPowerOffHour = 0;
  SetTimer(TIMER_POWER_OFF, 60000);
}

void COrvantaDlg::CheckPowerOff() {
  if (platform::CurrentLocalHour() != m_nPowerOffHour) return;
  // One attempt only: a refused request is not repeated.
  KillTimer(TIMER_POWER_OFF);
  // A forced power-off ends the program without its end-of-dialog save, so the slots and
  // timings changed in this run are written first, exactly as the end of the dialog does, but
  // quietly: nothing may stand between the kiosk and its power-off waiting for a person.
  SaveSettings(/*quiet=*/true);
  eventlog::Write(L"scheduled power-off at hour " + std::to_wstring(m_nPowerOffHour) +
                  L": requesting");
  eventlog::Flush(kLogBeforeLimit);  // on disk before the machine goes down, unless it hangs
  // The guardian must not start the program again while the system goes down.
  guardian::AnnounceDeliberateEnd();
  platform::EnableShutdownPrivilege();
  const std::wstring refusal = platform::RequestForcedPowerOff(kAnswerLimit);
  if (!refusal.empty()) guardian::AnnounceDeliberateEnd(false);  // the show goes on, guarded
  eventlog::Write(refusal.empty() ? L"power-off request accepted"
                                  : L"power-off request refused: " + refusal);
  eventlog::Flush(kLogAfterLimit);
}
