// The kiosk on the fleet's broker: one thread of its own that keeps a connection, publishes the
// kiosk's status and online flag, and hands the commands it receives to the UI thread exactly
// as the UDP listener does. Nothing here ever makes the UI thread wait on the broker.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "fleet/mqtt_settings.h"

namespace fleet {

struct LinkTimings {
  std::chrono::milliseconds statusPoll{500};        // how often the status is looked at
  std::chrono::milliseconds statusRepeat{30000};    // published at least this often
  std::chrono::milliseconds firstRetry{1000};       // after a lost or failed connection, doubling
  std::chrono::milliseconds retryCap{16000};
  std::chrono::milliseconds refusedRetry{60000};    // after a refused login or certificate
  int keepAliveSeconds = 10;                        // the broker's will fires after ~1.5 of these
};

class KioskLinkThread;

// Move-only owner of the link's thread. Stop (or destruction) says goodbye to the broker
// (online "0") and ends the thread, waiting at most `stopWait`; a thread still stuck in a
// connection attempt after that is left to end by itself.
class KioskLink {
 public:
  KioskLink();
  KioskLink(KioskLink&&) noexcept;
  KioskLink& operator=(KioskLink&&) noexcept;
  KioskLink(const KioskLink&) = delete;
  KioskLink& operator=(const KioskLink&) = delete;
  ~KioskLink();

  static KioskLink Start(MqttSettings settings, std::string version, LinkTimings timings = {});
  void Stop(std::chrono::milliseconds stopWait = std::chrono::milliseconds(2000));
  bool IsRunning() const { return m_thread != nullptr; }

 private:
  std::shared_ptr<KioskLinkThread> m_thread;
};

// The process's one link, for start-up and exit: reads the [mqtt] section, starts when a broker
// is set (a setting that cannot work is logged and the kiosk stays off the broker), and stops.
void StartFleetLink(const MqttSection& section, const std::string& version,
                    std::wstring_view computerName);
void StopFleetLink();

}  // namespace fleet
