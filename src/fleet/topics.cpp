/*
 * Builds and takes apart the MQTT topic names under one root: per kiosk, per group and for all.
 * CommandTopicFor and KioskIdOfTopic check names with IsTopicLevel and IsKioskId and answer an
 * empty string for what does not fit.
 */
#include "fleet/topics.h"

#include <string>
#include <string_view>

namespace fleet {
namespace {

constexpr std::string_view kRoot = "orvanta/";
constexpr std::string_view kGroupPrefix = "group:";
constexpr std::size_t kMaxLevelBytes = 64;

}  // namespace

KioskTopics TopicsFor(std::string_view kioskId, std::string_view group) {
  const std::string base = std::string(kRoot) + std::string(kioskId) + "/";
  KioskTopics topics;
  topics.status = base + "status";
  topics.online = base + "online";
  topics.ack = base + "ack";
  topics.command = base + "cmd";
  if (!group.empty()) topics.groupCommand = std::string(kRoot) + "group/" + std::string(group) + "/cmd";
  topics.allCommand = std::string(kRoot) + "all/cmd";
  return topics;
}

std::string CommandTopicFor(std::string_view target) {
  if (target == "all") return std::string(kRoot) + "all/cmd";
  // "group:lobby" gives "orvanta/group/lobby/cmd"; a bare "group:" has an empty name and gives an
  // empty string.
  if (target.substr(0, kGroupPrefix.size()) == kGroupPrefix) {
    const std::string_view group = target.substr(kGroupPrefix.size());
    if (!IsTopicLevel(group)) return {};
    return std::string(kRoot) + "group/" + std::string(group) + "/cmd";
  }
  if (!IsKioskId(target)) return {};
  return std::string(kRoot) + std::string(target) + "/cmd";
}

std::string KioskIdOfTopic(std::string_view topic, std::string_view leaf) {
  if (topic.substr(0, kRoot.size()) != kRoot) return {};
  topic.remove_prefix(kRoot.size());
  const std::size_t slash = topic.find('/');
  // The whole rest must equal the leaf: with "status", "orvanta/k1/status" gives "k1" but
  // "orvanta/k1/x/status" gives nothing.
  if (slash == std::string_view::npos || topic.substr(slash + 1) != leaf) return {};
  const std::string_view id = topic.substr(0, slash);
  return IsKioskId(id) ? std::string(id) : std::string();
}

bool IsTopicLevel(std::string_view name) {
  if (name.empty() || name.size() > kMaxLevelBytes) return false;
  for (const char c : name) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '+' || c == '#') return false;
  }
  return true;
}

// Both words are already taken as levels below the root: a kiosk named "all" would share
// orvanta/all/cmd.
bool IsKioskId(std::string_view name) {
  return IsTopicLevel(name) && name != "all" && name != "group";
}

}  // namespace fleet
