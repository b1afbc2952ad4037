// COrvantaDlg: carrying out the scheduled power-off. The controller reads the hour once at
// start-up, checks it every minute and asks for the power-off when the hour has come.
#include "platform/power_off.h"

#include <chrono>
#include <string>

#include "eventlog/event_log.h"
#include "guardian/guarded_child.h"
#include "presentation/orvanta_dlg.h"

namespace {

// Whatever the disk or the system does, the request holds the UI thread no longer than
// 0.4 s for the log's lines before it, 1.2 s for the system's answer and 0.3 s for the log's
// lines after it: under 2 s in all.
constexpr auto kLogBeforeLimit = std::chrono::milliseconds(400);
constexpr auto kAnswerLimit = platform::kPowerOffAnswerLimit;
constexpr auto kLogAfterLimit = std::chrono::milliseconds(300);

}  // namespace

// The controller has stopped timer 5: one attempt only, a refused request is not repeated.
void COrvantaDlg::PowerOff(int hour) {
  // A forced power-off ends the program without its end-of-dialog save, so the slots and
  // timings changed in this run are written first, exactly as the end of the dialog does, but
  // quietly: nothing may stand between the kiosk and its power-off waiting for a person.
  SaveSettings(/*quiet=*/true);
  eventlog::Write(L"scheduled power-off at hour " + std::to_wstring(hour) + L": requesting");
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
