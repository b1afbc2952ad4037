// The console's table of kiosks: one row per kiosk, columns aligned, sorted by id.
#pragma once

#include <map>
#include <string>

#include "fleet/status_json.h"

namespace fleet::console {

struct KioskRow {
  std::string online = "?";   // "yes", "no", or "?" while the broker has not said
  bool hasStatus = false;
  StatusRecord record;
  long long seenAt = 0;       // when the status was sent (or received), seconds since 1970
};

using KioskTable = std::map<std::string, KioskRow>;  // by kiosk id

// The table as text, one line per kiosk under a header line. `now` (seconds since 1970) gives
// the "last seen" column its age.
std::string FormatTable(const KioskTable& table, long long now);

// "42s", "3m12s", "5h03m", "2d04h".
std::string FormatDuration(long long seconds);

}  // namespace fleet::console
