// Forced power-off of the computer, behind a replaceable service.
//
// Which service a build contains is decided when it is configured: with ORV_REAL_POWER_OFF
// (a shipping build, which must also have ORV_BUILD_TESTS=OFF) it is the system's (Windows:
// shutdown privilege + ExitWindowsEx; Linux: logind PowerOff). Every other build, and so
// every test, gets a recorder instead: it appends one line per call to the file named by
// the environment variable ORV_POWER_OFF_MARKER ("EnableShutdownPrivilege",
// "RequestPowerOff") and does nothing else.
#pragma once

#include <chrono>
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

// How long RequestForcedPowerOff waits for the system's answer unless told otherwise.
inline constexpr std::chrono::milliseconds kPowerOffAnswerLimit{1200};

// Requests the forced power-off, once, with no retry. Returns why the system refused it,
// empty when it accepted (or cannot tell). The request runs on a thread of its own and the
// caller waits for its answer at most `limit`: a system that does not answer (a hung logind)
// holds the caller no longer. Then the result says there was no answer in time; the request
// goes on and may still be carried out.
std::wstring RequestForcedPowerOff(std::chrono::milliseconds limit = kPowerOffAnswerLimit);

// Replaces the service (nullptr restores the build's own) and returns the replacement it
// displaced (nullptr when that was the build's own). The caller keeps ownership.
PowerService* SetPowerServiceForTesting(PowerService* service);

}  // namespace platform
