#include "remote/remote_command.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

struct CommandWord {
  std::string_view word;
  RemoteCommand code;
  bool takesValue;
};

// The words are spelled as the controllers send them ("volumn...").
constexpr std::array<CommandWord, 15> kCommandWords{{
    {"playpre", RC_PLAY_PREV, false},
    {"playnext", RC_PLAY_NEXT, false},
    {"speed", RC_SPEED, false},
    {"rewind", RC_REWIND, false},
    {"play", RC_PLAY, true},
    {"pause", RC_PAUSE, false},
    {"resume", RC_RESUME, false},
    {"stop", RC_STOP, false},
    {"volumnincrease", RC_VOLUME_UP, false},
    {"volumndecrease", RC_VOLUME_DOWN, false},
    {"volumnset", RC_VOLUME_SET, true},
    {"volumnmuteon", RC_MUTE_ON, false},
    {"volumnmuteoff", RC_MUTE_OFF, false},
    {"playmode", RC_PLAY_MODE, true},
    {"status", RC_STATUS, false},
}};

// The text ends at the first zero byte or at the end of what was received.
std::string TakeText(const char* bytes, std::size_t received) {
  std::string text;
  for (std::size_t i = 0; i < received && bytes[i] != '\0'; ++i) {
    const char c = bytes[i];
    text.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return text;
}

// One left-to-right pass without overlap: "||" becomes "|", so "|||" becomes "||".
std::string CollapseDoubledSeparators(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '|' && i + 1 < text.size() && text[i + 1] == '|') ++i;
  }
  return out;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Decimal reading as controllers expect from C's atoi: leading white space, one optional
// sign, digits up to the first other character. Out-of-range arguments saturate to the
// nearest 32-bit limit instead of wrapping, so "volumnset|99999999999" means "as loud as
// possible", never a negative volume.
std::int32_t ReadDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMagnitudeLimit = kMax + 1;  // |INT32_MIN|
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kMagnitudeLimit) magnitude = kMagnitudeLimit;  // stays saturated
  }
  if (negative) return static_cast<std::int32_t>(-magnitude);
  return static_cast<std::int32_t>(magnitude > kMax ? kMax : magnitude);
}

}  // namespace

ParsedCommand ParseRemoteCommand(const char* bytes, std::size_t received) {
  if (bytes == nullptr) received = 0;
  const std::string text = CollapseDoubledSeparators(TakeText(bytes, received));
  std::string_view word = text;
  std::string_view argument;
  if (const auto bar = text.find('|'); bar != std::string::npos) {
    word = std::string_view(text).substr(0, bar);
    argument = std::string_view(text).substr(bar + 1);
    argument = argument.substr(0, argument.find('|'));
  }
  for (const CommandWord& known : kCommandWords) {
    if (known.word != word) continue;
    return {known.code, known.takesValue ? ReadDecimal(argument) : 0};
  }
  return {};
}
