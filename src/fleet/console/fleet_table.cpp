/*
 * Lays out the kiosk table as plain text. FormatTable turns the header and each kiosk into a line
 * of cells, measures the widest cell of each column, and only then pads and joins them, since no
 * width is known before the last row.
 */
#include "fleet_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/utf8.h"

namespace fleet::console {
namespace {

// The header and the row in FormatTable must both list this many cells in the same order.
constexpr std::size_t kColumns = 8;
using Line = std::array<std::string, kColumns>;

// Whether a terminal draws the character two columns wide (CJK, Hangul, full-width forms).
bool IsWide(wchar_t c) {
  const auto code = static_cast<unsigned long>(c);
  return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
         (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
         (code >= 0xFFE0 && code <= 0xFFE6);
}

// Columns are aligned by the terminal's columns, not bytes, so Chinese clip names line up too.
std::size_t Width(const std::string& text) {
  std::size_t width = 0;
  // Two Chinese characters count as 4 columns, though they take 6 bytes.
  for (const wchar_t c : platform::FromUtf8(text)) width += IsWide(c) ? 2 : 1;
  return width;
}

std::string Padded(const std::string& text, std::size_t width) {
  // The min keeps the unsigned subtraction from wrapping when the text is wider than the column.
  return text + std::string(width - std::min(width, Width(text)), ' ');
}

}  // namespace

// Shows at most two units and cuts off the rest: 93784 seconds is 1 day and 7384 seconds, giving
// "1d02h".
std::string FormatDuration(long long seconds) {
  if (seconds < 0) return "-";
  char text[32];
  if (seconds < 60)
    std::snprintf(text, sizeof text, "%llds", seconds);
  else if (seconds < 3600)
    std::snprintf(text, sizeof text, "%lldm%02llds", seconds / 60, seconds % 60);
  else if (seconds < 86400)
    std::snprintf(text, sizeof text, "%lldh%02lldm", seconds / 3600, seconds % 3600 / 60);
  else
    std::snprintf(text, sizeof text, "%lldd%02lldh", seconds / 86400, seconds % 86400 / 3600);
  return text;
}

std::string FormatTable(const KioskTable& table, long long now) {
  std::vector<Line> lines;
  lines.push_back({"KIOSK", "ONLINE", "STATE", "CLIP", "FRAMES", "VOLUME", "UPTIME", "LAST SEEN"});
  for (const auto& [id, row] : table) {
    Line line{id, row.online, "-", "-", "-", "-", "-", "-"};
    // Without a status only the id and the online flag are known; the other cells keep their
    // dashes.
    if (row.hasStatus) {
      const remote::KioskStatus& s = row.record.status;
      line[2] = platform::ToUtf8(s.state) + (s.paused ? " (paused)" : "");
      line[3] = s.clip.empty() ? "-" : platform::ToUtf8(s.clip);
      line[4] = s.framesDrawn < 0 ? "?" : std::to_string(s.framesDrawn);
      line[5] = std::to_string(s.volume);
      line[6] = FormatDuration(s.uptimeS);
      // A kiosk's clock may run ahead of this one; the max turns a negative age into "0s ago".
      line[7] = FormatDuration(std::max(0LL, now - row.seenAt)) + " ago";
    }
    lines.push_back(line);
  }
  std::array<std::size_t, kColumns> widths{};
  for (const Line& line : lines)
    for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], Width(line[c]));
  std::string out;
  for (const Line& line : lines) {
    std::string text;
    // The gap of two blanks is part of the padding; the last column gets none, so lines have no
    // padding at the end.
    for (std::size_t c = 0; c < kColumns; ++c)
      text += c + 1 < kColumns ? Padded(line[c], widths[c] + 2) : line[c];
    out += text + "\n";
  }
  return out;
}

}  // namespace fleet::console
