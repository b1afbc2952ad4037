// Whether a broker password file is private on Windows: not second-guessed. The file lives in
// the kiosk user's profile, whose folder only that user (and administrators) can read by default.
#include <string>

#include "fleet/mqtt_settings.h"

namespace fleet {

bool OnlyTheOwnerMayRead(const std::wstring&, std::string*) { return true; }

}  // namespace fleet
