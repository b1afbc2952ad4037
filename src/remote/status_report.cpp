#include "remote/status_report.h"

#include <algorithm>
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
  const std::size_t room = kStatusReplyMax - std::min(kStatusReplyMax, head.size() + tail.size());
  return head + CutUtf8(EscapedUtf8(status.clip), room) + tail;
}

namespace {
// Set while the program loads, before start-up runs.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();
}  // namespace

long long ProcessUptimeSeconds() {
  const auto start = g_processStart;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace remote
