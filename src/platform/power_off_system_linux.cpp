// Linux, shipping builds only (ORV_REAL_POWER_OFF): asks logind on the system bus to power
// the machine off, PowerOff(interactive = false). Whether the session may do so is polkit's
// decision; there is no per-process privilege to enable.
#ifndef ORV_REAL_POWER_OFF_BUILD
#error "the real power-off is compiled only into shipping builds (ORV_REAL_POWER_OFF=ON)"
#endif

#include <memory>
#include <string>

#include <gio/gio.h>

#include "platform/utf8.h"
#include "power_service_backend.h"

namespace platform::detail {
namespace {

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

constexpr gint kAnswerTimeoutMs = 1000;

class SystemPowerService final : public PowerService {
 public:
  void EnableShutdownPrivilege() override {}

  // One synchronous attempt; a refusal (polkit, an inhibitor, no bus) is not repeated, but
  // its reason is kept for the event log. The call waits a second for logind, not D-Bus's
  // default 25 s: the caller runs it on a thread of its own and gives up soon after that.
  void RequestPowerOff() override {
    m_refusal.clear();
    GError* busFailure = nullptr;
    std::unique_ptr<GDBusConnection, ObjectUnref> bus(
        g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &busFailure));
    std::unique_ptr<GError, ErrorFree> busError(busFailure);
    if (!bus) {
      m_refusal = L"no system bus: " + MessageOf(busError.get());
      return;
    }
    GError* callFailure = nullptr;
    std::unique_ptr<GVariant, VariantUnref> reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1",
        "org.freedesktop.login1.Manager", "PowerOff", g_variant_new("(b)", FALSE), nullptr,
        G_DBUS_CALL_FLAGS_NONE, kAnswerTimeoutMs, nullptr, &callFailure));
    std::unique_ptr<GError, ErrorFree> callError(callFailure);
    if (!reply) m_refusal = L"logind refused PowerOff: " + MessageOf(callError.get());
  }
  std::wstring LastRefusal() const override { return m_refusal; }

 private:
  static std::wstring MessageOf(const GError* error) {
    return error != nullptr && error->message != nullptr ? platform::FromUtf8(error->message)
                                                         : L"unknown";
  }
  std::wstring m_refusal;
};

}  // namespace

PowerService& BuildPowerService() {
  static SystemPowerService service;
  return service;
}

}  // namespace platform::detail
