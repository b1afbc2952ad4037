// The broker's topics of one fleet: every kiosk publishes under orvanta/<id>/ and listens on
// its own command topic, its group's and the whole fleet's.
#pragma once

#include <string>
#include <string_view>

namespace fleet {

// The topics one kiosk publishes to and listens on.
struct KioskTopics {
  std::string status;    // retained JSON status
  std::string online;    // retained "1", the last will "0"
  std::string ack;       // answers to commands that carry a request id
  std::string command;   // commands for this kiosk alone
  std::string groupCommand;  // empty when the kiosk is in no group
  std::string allCommand;
};

KioskTopics TopicsFor(std::string_view kioskId, std::string_view group);

// What a console subscribes to, to see every kiosk.
inline constexpr char kEveryStatus[] = "orvanta/+/status";
inline constexpr char kEveryOnline[] = "orvanta/+/online";
inline constexpr char kEveryAck[] = "orvanta/+/ack";

// The command topic for a console's target: a kiosk id, "group:NAME" or "all". Empty when the
// target names no valid kiosk or group.
std::string CommandTopicFor(std::string_view target);

// The kiosk id of a per-kiosk topic ("orvanta/<id>/<leaf>"), empty when the topic is not one.
std::string KioskIdOfTopic(std::string_view topic, std::string_view leaf);

// A name that can stand as one topic level of its own: 1..64 bytes of UTF-8 without '/', '+',
// '#' or control characters. Kiosk ids must also not be "all" or "group", the two levels the
// fleet's shared command topics use.
bool IsTopicLevel(std::string_view name);
bool IsKioskId(std::string_view name);

}  // namespace fleet
