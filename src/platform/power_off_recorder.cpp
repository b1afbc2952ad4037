// Every build without ORV_REAL_POWER_OFF: the power service only records each call as a line
// in the file named by ORV_POWER_OFF_MARKER, so the real program can be tested end to end
// without switching anything off.
#include "power_off_marker.h"
#include "power_service_backend.h"

namespace platform::detail {
namespace {

class RecordingPowerService final : public PowerService {
 public:
  void EnableShutdownPrivilege() override { AppendMarkerLine("EnableShutdownPrivilege"); }
  void RequestPowerOff() override { AppendMarkerLine("RequestPowerOff"); }
};

}  // namespace

PowerService& BuildPowerService() {
  static RecordingPowerService service;
  return service;
}

}  // namespace platform::detail
