/*
 * Turns the raw [mqtt] keys into checked settings. MakeMqttSettings goes through the keys in turn
 * and stops at the first that cannot work, with the reason in problem; ParseBrokerUrl and
 * ReadPasswordFile do the parsing and reading for it.
 */
#include "fleet/mqtt_settings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "fleet/topics.h"
#include "platform/utf8.h"

namespace fleet {
namespace {

std::optional<int> ParsePort(std::string_view text) {
  int port = 0;
  // from_chars stops at the first character that is not a digit, so "1883x" yields 1883 and is
  // rejected only because the end was not reached. "70000" fails the range test.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
    return std::nullopt;
  return port;
}

}  // namespace

std::optional<std::string> ReadPasswordFile(const std::wstring& path, std::string* problem) {
  // Checked before the file is opened, so a password that others may read is never loaded.
  if (!OnlyTheOwnerMayRead(path, problem)) return std::nullopt;
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) {
    *problem = "PasswordFile \"" + platform::ToUtf8(path) + "\" cannot be read";
    return std::nullopt;
  }
  // getline removes only '\n', and binary mode keeps the '\r' of a Windows line end. An empty
  // first line counts as an empty password, while an empty file fails above.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<BrokerAddress> ParseBrokerUrl(std::string_view url) {
  BrokerAddress address;
  if (url.starts_with("mqtt://")) {
    url.remove_prefix(7);
    address.port = 1883;
  } else if (url.starts_with("mqtts://")) {
    url.remove_prefix(8);
    address.port = 8883;
    address.tls = true;
  } else {
    return std::nullopt;
  }
  // Only one slash goes; a second stays in the host or port and is rejected there.
  if (url.ends_with('/')) url.remove_suffix(1);
  std::string_view host = url;
  std::string_view port;
  if (url.starts_with('[')) {
    const std::size_t close = url.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = url.substr(1, close - 1);
    const std::string_view rest = url.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else if (const std::size_t colon = url.rfind(':'); colon != std::string_view::npos) {
    host = url.substr(0, colon);
    port = url.substr(colon + 1);
    // "host:" is refused rather than given the default port.
    if (port.empty()) return std::nullopt;
  }
  // Paths, queries and "user@host" are refused; the login has keys of its own.
  if (host.empty() || host.find_first_of("/?#@ ") != std::string_view::npos) return std::nullopt;
  if (!port.empty()) {
    const std::optional<int> number = ParsePort(port);
    if (!number) return std::nullopt;
    address.port = *number;
  }
  address.host = std::string(host);
  return address;
}

std::optional<MqttSettings> MakeMqttSettings(const MqttSection& section,
                                             std::wstring_view computerName, std::string* problem) {
  // problem stays untouched here, which is how the caller tells "no broker wanted" from a bad
  // setting.
  if (section.broker.empty()) return std::nullopt;
  MqttSettings settings;
  const std::string broker = platform::ToUtf8(section.broker);
  const std::optional<BrokerAddress> address = ParseBrokerUrl(broker);
  if (!address) {
    *problem = "Broker \"" + broker + "\" is not mqtt://host:port or mqtts://host:port";
    return std::nullopt;
  }
  settings.broker = *address;
  settings.kioskId =
      platform::ToUtf8(section.kioskId.empty() ? std::wstring(computerName) : section.kioskId);
  // The computer name has to pass this test too, since the id becomes a topic level.
  if (!IsKioskId(settings.kioskId)) {
    *problem = "KioskId \"" + settings.kioskId +
               "\" cannot name a kiosk (empty, longer than 64 bytes, '/', '+', '#', \"all\" or "
               "\"group\")";
    return std::nullopt;
  }
  settings.group = platform::ToUtf8(section.group);
  if (!settings.group.empty() && !IsTopicLevel(settings.group)) {
    *problem = "Group \"" + settings.group + "\" cannot name a group";
    return std::nullopt;
  }
  settings.caFile = platform::ToUtf8(section.caFile);
  settings.user = platform::ToUtf8(section.user);
  // Without a PasswordFile the password stays empty, and SetLogin then sends the user name alone.
  if (!section.passwordFile.empty()) {
    std::optional<std::string> password = ReadPasswordFile(section.passwordFile, problem);
    if (!password) return std::nullopt;
    settings.password = std::move(*password);
  }
  return settings;
}

}  // namespace fleet
