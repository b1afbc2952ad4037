// A command from the broker: the same command words as a UDP datagram, either bare
// ("stop", "volumnset|40") or as JSON with a request id ({"id":"42","cmd":"stop"}), which asks
// for an answer on the kiosk's ack topic.
#pragma once

#include <string>
#include <string_view>

#include "remote/remote_command.h"

namespace fleet {

struct FleetCommand {
  std::string requestId;  // empty: nobody waits for an answer
  std::string text;       // the command text, as given
  ParsedCommand command;
  std::string refusal;  // why the command cannot be carried out; empty when it can
};

FleetCommand ParseFleetCommand(std::string_view payload);

// The answer to a command with a request id: {"id":…,"kiosk":…,"result":"ok"} or
// {"id":…,"kiosk":…,"result":"refused","reason":…}.
std::string AckJson(std::string_view requestId, std::string_view kioskId, std::string_view refusal);

// The command as a console sends it.
std::string CommandJson(std::string_view requestId, std::string_view text);

struct Ack {
  std::string requestId;
  std::string kioskId;
  bool ok = false;
  std::string reason;
};
// False for text that is not an answer.
bool ParseAck(std::string_view text, Ack* ack);

}  // namespace fleet
