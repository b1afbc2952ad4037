/*
 * Turns broker payloads into kiosk commands, and writes and reads the JSON that consoles and
 * kiosks exchange. A payload that starts with '{' must be an object with a cmd; other payloads are
 * taken whole as command text, and both then share one size check and ParseRemoteCommand. A bad
 * payload is reported in the refusal field, and the request id is read before cmd so that a
 * refusal can still be answered.
 */
#include "fleet/fleet_command.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fleet {
namespace {

using Json = nlohmann::json;

// The replace handler turns invalid UTF-8 into U+FFFD; with the default handler dump would throw
// on such text, which AckJson may be given.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool LooksLikeJson(std::string_view payload) {
  const std::size_t first = payload.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && payload[first] == '{';
}

// A request id is text, or a number written as text again, so the answer quotes it as sent.
bool ReadRequestId(const Json& object, std::string* id) {
  const auto it = object.find("id");
  // An absent id is no error: the id stays empty and no answer is sent.
  if (it == object.end()) return true;
  if (it->is_string()) {
    *id = it->get<std::string>();
    return true;
  }
  // {"id":42} gives "42", while 4.2, true and null are refused.
  if (it->is_number_integer()) {
    *id = Dump(*it);
    return true;
  }
  return false;
}

}  // namespace

FleetCommand ParseFleetCommand(std::string_view payload) {
  FleetCommand out;
  if (LooksLikeJson(payload)) {
    // Without exceptions, broken JSON comes back as a discarded value, which the is_object test
    // below catches.
    const Json json =
        Json::parse(payload.begin(), payload.end(), nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
      out.refusal = "not a command";
      return out;
    }
    if (!ReadRequestId(json, &out.requestId)) {
      out.refusal = "the id is not text";
      return out;
    }
    const auto cmd = json.find("cmd");
    if (cmd == json.end() || !cmd->is_string()) {
      out.refusal = "no cmd";
      return out;
    }
    out.text = cmd->get<std::string>();
  } else {
    out.text = std::string(payload);
  }
  // The same limit as a datagram: a command a UDP controller could not send is refused here too.
  if (out.text.size() > kRemoteDatagramMax) {
    out.refusal = "command longer than " + std::to_string(kRemoteDatagramMax) + " bytes";
    return out;
  }
  out.command = ParseRemoteCommand(out.text.data(), out.text.size());
  // The text and id stay filled in on a refusal, for the log and the answer.
  if (out.command.code == RC_OTHER) out.refusal = "unknown command";
  return out;
}

std::string AckJson(std::string_view requestId, std::string_view kioskId, std::string_view refusal) {
  Json json = Json::object();
  json["id"] = requestId;
  json["kiosk"] = kioskId;
  json["result"] = refusal.empty() ? "ok" : "refused";
  if (!refusal.empty()) json["reason"] = refusal;
  return Dump(json);
}

std::string CommandJson(std::string_view requestId, std::string_view text) {
  Json json = Json::object();
  json["id"] = requestId;
  json["cmd"] = text;
  return Dump(json);
}

bool ParseAck(std::string_view text, Ack* ack) {
  const Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return false;
  const auto id = json.find("id");
  const auto kiosk = json.find("kiosk");
  const auto result = json.find("result");
  // Everything required is checked before the first write, so a false return leaves *ack
  // untouched.
  if (id == json.end() || !id->is_string() || kiosk == json.end() || !kiosk->is_string() ||
      result == json.end() || !result->is_string())
    return false;
  ack->requestId = id->get<std::string>();
  ack->kioskId = kiosk->get<std::string>();
  ack->ok = result->get<std::string>() == "ok";
  // The caller may reuse an Ack, so a reason from an earlier answer must not survive.
  ack->reason.clear();
  const auto reason = json.find("reason");
  if (reason != json.end() && reason->is_string()) ack->reason = reason->get<std::string>();
  return true;
}

}  // namespace fleet
