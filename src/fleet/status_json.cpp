/*
 * Turns a kiosk's status record into one line of JSON and back. StatusToJson and ParseStatusJson
 * share the key names, so a key renamed in one must be renamed in the other. Reading is lenient:
 * only the kiosk id is required, and any other field may be absent or of the wrong type.
 */
#include "fleet/status_json.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace fleet {
namespace {

using Json = nlohmann::json;

// Dumps without ever throwing: text that is not UTF-8 is replaced, not refused.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Leaves *out alone when the key is missing or its value is not a whole number, so 3.5, "3" and
// true are all ignored.
template <typename T>
void ReadNumber(const Json& object, const char* key, T* out) {
  const auto it = object.find(key);
  if (it != object.end() && it->is_number_integer()) *out = it->template get<T>();
}

void ReadText(const Json& object, const char* key, std::string* out) {
  const auto it = object.find(key);
  if (it != object.end() && it->is_string()) *out = it->get<std::string>();
}

}  // namespace

std::string StatusToJson(const StatusRecord& record) {
  const remote::KioskStatus& s = record.status;
  Json json = Json::object();
  json["orvanta"] = 1;
  json["state"] = platform::ToUtf8(s.state);
  json["clip"] = platform::ToUtf8(s.clip);
  json["slot"] = s.slot;
  json["paused"] = s.paused ? 1 : 0;
  json["volume"] = s.volume;
  json["presence"] = s.presence ? 1 : 0;
  json["last_trigger_s"] = s.lastTriggerS;
  json["uptime_s"] = s.uptimeS;
  json["playing_s"] = s.playingS;
  json["failed_clips"] = s.failedClips;
  json["frames_drawn"] = s.framesDrawn;
  json["ui_delay_ms"] = s.uiDelayMs;
  json["kiosk"] = record.kioskId;
  json["group"] = record.group;
  json["version"] = record.version;
  json["time"] = record.sentAt;
  return Dump(json);
}

std::optional<StatusRecord> ParseStatusJson(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, which is not an object and so
  // fails the next check.
  const Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  const auto kiosk = json.find("kiosk");
  if (kiosk == json.end() || !kiosk->is_string()) return std::nullopt;
  StatusRecord record;
  record.kioskId = kiosk->get<std::string>();
  ReadText(json, "group", &record.group);
  ReadText(json, "version", &record.version);
  ReadNumber(json, "time", &record.sentAt);
  remote::KioskStatus& s = record.status;
  std::string state, clip;
  ReadText(json, "state", &state);
  ReadText(json, "clip", &clip);
  s.state = platform::FromUtf8(state);
  s.clip = platform::FromUtf8(clip);
  // The flags travel as 0 or 1 and are read through ints; absent means false, any nonzero value
  // means true.
  int paused = 0, presence = 0;
  ReadNumber(json, "slot", &s.slot);
  ReadNumber(json, "paused", &paused);
  ReadNumber(json, "volume", &s.volume);
  ReadNumber(json, "presence", &presence);
  ReadNumber(json, "last_trigger_s", &s.lastTriggerS);
  ReadNumber(json, "uptime_s", &s.uptimeS);
  ReadNumber(json, "playing_s", &s.playingS);
  ReadNumber(json, "failed_clips", &s.failedClips);
  ReadNumber(json, "frames_drawn", &s.framesDrawn);
  ReadNumber(json, "ui_delay_ms", &s.uiDelayMs);
  s.paused = paused != 0;
  s.presence = presence != 0;
  return record;
}

// Leaves out uptime, play time, last trigger, frames drawn and UI delay, so two records that
// differ only in those count as equal.
bool ShowsTheSame(const remote::KioskStatus& a, const remote::KioskStatus& b) {
  return a.state == b.state && a.clip == b.clip && a.slot == b.slot && a.paused == b.paused &&
         a.volume == b.volume && a.presence == b.presence && a.failedClips == b.failedClips;
}

}  // namespace fleet
