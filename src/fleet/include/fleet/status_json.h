// The kiosk's status as the broker carries it: the keys of the UDP status reply, as one JSON
// object, plus the kiosk's id, group and program version.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "remote/status_report.h"

namespace fleet {

struct StatusRecord {
  std::string kioskId;
  std::string group;
  std::string version;
  long long sentAt = 0;  // when the kiosk published it, seconds since 1970 (UTC)
  remote::KioskStatus status;
};

std::string StatusToJson(const StatusRecord& record);

// Reads what StatusToJson wrote. Keys it does not know are ignored and missing ones keep their
// defaults, so older and newer kiosks can be read alike; nullopt for text that is not a JSON
// object with a "kiosk" string.
std::optional<StatusRecord> ParseStatusJson(std::string_view text);

// Whether what a viewer of the screen would notice differs: the state, the clip, its slot, the
// pause, the volume, presence and the failures. The clocks and the frame count change all the
// time and are left to the periodic publication.
bool ShowsTheSame(const remote::KioskStatus& a, const remote::KioskStatus& b);

}  // namespace fleet
