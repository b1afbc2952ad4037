#include "platform/power_off.h"

#include <utility>

#include "power_service_backend.h"

namespace platform {
namespace {

PowerService* g_testService = nullptr;

PowerService& Service() { return g_testService ? *g_testService : detail::BuildPowerService(); }

}  // namespace

void EnableShutdownPrivilege() { Service().EnableShutdownPrivilege(); }

void RequestForcedPowerOff() { Service().RequestPowerOff(); }

PowerService* SetPowerServiceForTesting(PowerService* service) {
  return std::exchange(g_testService, service);
}

}  // namespace platform
