// Windows, shipping builds only (ORV_REAL_POWER_OFF): enables the shutdown privilege of this
// process and asks for a forced power-off with ExitWindowsEx.
#ifndef ORV_REAL_POWER_OFF_BUILD
#error "the real power-off is compiled only into shipping builds (ORV_REAL_POWER_OFF=ON)"
#endif

#include <string>
#include <utility>

#include <windows.h>

#include "base/kernel_handle.h"
#include "power_service_backend.h"

namespace platform::detail {
namespace {

using Handle = base::KernelHandle;

class SystemPowerService final : public PowerService {
 public:
  // Results are not examined: a failure leaves the privilege as it was, and the power-off
  // request that follows then fails on its own.
  void EnableShutdownPrivilege() override {
    Handle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, token.Receive())) return;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
      return;
    }
    AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
  }

  void RequestPowerOff() override {
    m_refusal.clear();
    if (!ExitWindowsEx(EWX_POWEROFF | EWX_FORCE, 0)) {
      m_refusal = L"ExitWindowsEx failed, error " + std::to_wstring(GetLastError());
    }
  }
  std::wstring LastRefusal() const override { return m_refusal; }

 private:
  std::wstring m_refusal;
};

}  // namespace

PowerService& BuildPowerService() {
  static SystemPowerService service;
  return service;
}

}  // namespace platform::detail
