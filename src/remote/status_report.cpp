/*
 * Turns a KioskStatus into the key=value;... text of a status reply, reads such text back, and
 * measures how long the process has run. FormatStatus escapes the state and the clip name before
 * framing them; ParseStatus splits at the raw ';' and '=' first and unescapes the values
 * afterwards, so those characters inside a name do not upset the framing. The process start time
 * is the only state kept here.
 */
#include "remote/status_report.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/utf8.h"

namespace remote {
namespace {

// UTF-8 of the clip name, escaped so it cannot break the key=value;... framing. Only ASCII
// bytes need it: no byte of a longer UTF-8 sequence is below 0x80.
std::string EscapedUtf8(const std::wstring& text) {
  std::string out;
  for (const char byte : platform::ToUtf8(text)) {
    const auto c = static_cast<unsigned char>(byte);
    // '%' is escaped too, or a name containing "%41" would be read back as "A". "a;b" becomes
    // "a%3Bb".
    if (c < 0x20 || c == 0x7F || c == ';' || c == '=' || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    } else {
      out.push_back(byte);
    }
  }
  return out;
}

// Cuts UTF-8 text to at most `limit` bytes at a character boundary (never inside %XX either:
// escapes are ASCII and cut whole, as the cut falls only before a lead byte or ASCII).
std::string CutUtf8(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // For "abc%3Bd" and a limit of 5, the cut would leave "abc%3"; text[end - 2] is '%', so it moves
  // back to "abc".
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // Do not leave half an escape behind.
  if (end >= 1 && text[end - 1] == '%')
    end -= 1;
  else if (end >= 2 && text[end - 2] == '%')
    end -= 2;
  text.resize(end);
  return text;
}

std::string Number(long long value) { return std::to_string(value); }

}  // namespace

std::string FormatStatus(const KioskStatus& status) {
  std::string head = "orvanta=1;state=" + EscapedUtf8(status.state) + ";clip=";
  std::string tail =
      ";slot=" + Number(status.slot) + ";paused=" + Number(status.paused ? 1 : 0) +
      ";volume=" + Number(status.volume) + ";presence=" + Number(status.presence ? 1 : 0) +
      ";last_trigger_s=" + Number(status.lastTriggerS) + ";uptime_s=" + Number(status.uptimeS) +
      ";playing_s=" + Number(status.playingS) + ";failed_clips=" + Number(status.failedClips) +
      ";frames_drawn=" + Number(status.framesDrawn) + ";ui_delay_ms=" + Number(status.uiDelayMs);
  // Only the clip name gives way in a long reply. The min keeps the unsigned subtraction from
  // wrapping: when head and tail alone fill the limit, room is 0 and the name is left out.
  const std::size_t room = kStatusReplyMax - std::min(kStatusReplyMax, head.size() + tail.size());
  return head + CutUtf8(EscapedUtf8(status.clip), room) + tail;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::wstring Unescaped(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it stays as it is: "50%" remains "50%", while "%3B"
    // becomes ";".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  return platform::FromUtf8(bytes);
}

long long NumberOf(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole value must be a number that fits: "12" gives 12, but an empty value, "12x" or an
  // overflow gives 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

bool ParseStatus(std::string_view reply, KioskStatus* status) {
  if (!reply.starts_with("orvanta=")) return false;
  // Filled apart from *status, which stays untouched when the text is not a status reply.
  KioskStatus out;
  while (!reply.empty()) {
    // The last pair may have no ';': find then gives npos, and min turns it into the rest of the
    // text.
    const std::size_t end = std::min(reply.find(';'), reply.size());
    const std::string_view pair = reply.substr(0, end);
    reply.remove_prefix(std::min(end + 1, reply.size()));
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = pair.substr(0, equals);
    const std::string_view value = pair.substr(equals + 1);
    // Unknown keys are ignored, missing ones keep the KioskStatus defaults, and a repeated key
    // takes its last value.
    if (key == "state") out.state = Unescaped(value);
    else if (key == "clip") out.clip = Unescaped(value);
    else if (key == "slot") out.slot = static_cast<int>(NumberOf(value));
    else if (key == "paused") out.paused = NumberOf(value) != 0;
    else if (key == "volume") out.volume = static_cast<int>(NumberOf(value));
    else if (key == "presence") out.presence = NumberOf(value) != 0;
    else if (key == "last_trigger_s") out.lastTriggerS = NumberOf(value);
    else if (key == "uptime_s") out.uptimeS = NumberOf(value);
    else if (key == "playing_s") out.playingS = NumberOf(value);
    else if (key == "failed_clips") out.failedClips = static_cast<int>(NumberOf(value));
    else if (key == "frames_drawn") out.framesDrawn = NumberOf(value);
    else if (key == "ui_delay_ms") out.uiDelayMs = NumberOf(value);
  }
  *status = std::move(out);
  return true;
}

namespace {
// Set while the program loads, before start-up runs.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();
}  // namespace

long long ProcessUptimeSeconds() {
  const auto start = g_processStart;
  // The steady clock does not follow changes to the system time. Part seconds are cut off, so 59.9
  // s gives 59.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace remote
