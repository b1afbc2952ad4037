// The [mqtt] section of the settings file: where the broker is and who this kiosk is there.
// Absent or without Broker, the kiosk stays off the broker.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fleet {

struct BrokerAddress {
  std::string host;
  int port = 0;
  bool tls = false;
  friend bool operator==(const BrokerAddress&, const BrokerAddress&) = default;
};

// "mqtt://host[:port]" (1883) or "mqtts://host[:port]" (8883); an IPv6 host in brackets. A
// single trailing '/' is allowed. nullopt for anything else.
std::optional<BrokerAddress> ParseBrokerUrl(std::string_view url);

struct MqttSettings {
  BrokerAddress broker;
  std::string kioskId;
  std::string group;   // empty: in no group
  std::string caFile;  // empty: the system's certificate store
  std::string user;    // empty: no login
  std::string password;
};

// The raw keys as the settings file has them.
struct MqttSection {
  std::wstring broker, kioskId, group, caFile, user, passwordFile;
};

// Checks the section and reads the password file. nullopt when the kiosk should stay off the
// broker: no Broker (silently), or a setting that cannot work, which `problem` then explains
// (never with the password in it). `computerName` stands in for an empty KioskId.
std::optional<MqttSettings> MakeMqttSettings(const MqttSection& section,
                                             std::wstring_view computerName, std::string* problem);

// The first line of the password file, without its line end. nullopt when it cannot be read,
// or (where the system tells) when users other than its owner may read it: a password others
// can read is not a secret. `problem` says which.
std::optional<std::string> ReadPasswordFile(const std::wstring& path, std::string* problem);

// Where the system can tell: false (with `problem` set) when users other than the file's owner
// may read it. Linux: the mode's group and other bits. Windows: true (the file lives in the
// kiosk user's profile, whose folder only that user can read by default).
bool OnlyTheOwnerMayRead(const std::wstring& path, std::string* problem);

}  // namespace fleet
