// Forced power-off of the computer, behind a replaceable service.
//
// Which service a build contains is decided when it is configured: with ORV_REAL_POWER_OFF
// (a shipping build, which must also have ORV_BUILD_TESTS=OFF) it is the system's (Windows:
// shutdown privilege + ExitWindowsEx; Linux: logind PowerOff). Every other build, and so
// every test, gets a recorder instead: it appends one line per call to the file named by
// the environment variable ORV_POWER_OFF_MARKER ("EnableShutdownPrivilege",
// "RequestPowerOff") and does nothing else.
#pragma once

#include <string>

namespace platform {

class PowerService {
 public:
  virtual ~PowerService() = default;
  // Lets this process switch the computer off (Windows: enables SeShutdownPrivilege).
  virtual void EnableShutdownPrivilege() = 0;
  // Asks the system once to power off now, closing other programs without asking them.
  virtual void RequestPowerOff() = 0;
  // Why the last request was refused (no bus, polkit, an inhibitor, an error code); empty
  // when it was accepted or nothing can tell.
  virtual std::wstring LastRefusal() const { return {}; }
};

// Enables the shutdown privilege of this process. No result: a failure only makes the
// following request fail.
void EnableShutdownPrivilege();

// Requests the forced power-off, once, with no retry. Returns why the system refused it,
// empty when it accepted (or cannot tell).
std::wstring RequestForcedPowerOff();

// Replaces the service (nullptr restores the build's own) and returns the replacement it
// displaced (nullptr when that was the build's own). The caller keeps ownership.
PowerService* SetPowerServiceForTesting(PowerService* service);

}  // namespace platform
