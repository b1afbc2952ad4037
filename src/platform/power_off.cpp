#include "platform/power_off.h"

#include <utility>

#include "power_service_backend.h"

namespace platform {
namespace {

PowerService* g_testService = nullptr;

PowerService& Service() { return g_testService ? *g_testService : detail::BuildPowerService(); }

}  // namespace

void EnableShutdownPrivilege() { Service().EnableShutdownPrivilege(); }

std::wstring RequestForcedPowerOff() {
  Service().RequestPowerOff();
  return Service().LastRefusal();
}

PowerService* SetPowerServiceForTesting(PowerService* service) {
  return std::exchange(g_testService, service);
}

}  // namespace platform
