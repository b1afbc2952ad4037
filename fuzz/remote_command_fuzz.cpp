// Fuzzes the remote-command parser with arbitrary datagrams. The input is copied into a
// buffer of exactly its size, so reading past the received bytes is caught by the
// sanitizer; the result is compared with an independent reading of the protocol.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "remote/remote_command.h"

namespace {

// The protocol restated with different means: string searches instead of one pass.
ParsedCommand Reference(const char* bytes, std::size_t size) {
  // Text ends at the first NUL, or at the end of the input when there is none.
  std::string text(bytes, std::find(bytes, bytes + size, '\0'));
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  // Searching on from at + 1 skips the bar just put in, so bars collapse in pairs: four become
  // two, three become two.
  for (std::size_t at = text.find("||"); at != std::string::npos; at = text.find("||", at + 1))
    text.replace(at, 2, "|");
  std::string word = text;
  std::string argument;
  // The argument ends at the next bar: "play||||5" has become "play||5", so its argument is empty
  // and the value is 0.
  if (const std::size_t bar = text.find('|'); bar != std::string::npos) {
    word = text.substr(0, bar);
    argument = text.substr(bar + 1);
    argument = argument.substr(0, argument.find('|'));
  }
  // Words are compared whole, so "play" may stand after "playpre" without catching it.
  static const struct {
    const char* word;
    RemoteCommand code;
    bool valued;
  } kWords[] = {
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
  };
  for (const auto& known : kWords) {
    if (word != known.word) continue;
    if (!known.valued) return {known.code, 0};
    std::size_t i = argument.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos) return {known.code, 0};
    const bool negative = argument[i] == '-';
    // One sign at most: "+-5" leaves no digits and gives 0.
    if (argument[i] == '-' || argument[i] == '+') ++i;
    std::string digits;
    while (i < argument.size() && std::isdigit(static_cast<unsigned char>(argument[i])))
      digits.push_back(argument[i++]);
    // Leading zeros must not count towards the length test below. For all zeros the search returns
    // npos, and min turns that into erasing everything.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // More than ten digits is beyond 32 bits anyway, so 2^40 stands in and stoll cannot overflow.
    // "-99999999999" becomes -2^40, then clamps to -2147483648.
    long long magnitude =
        digits.size() > 10 ? (1LL << 40) : (digits.empty() ? 0 : std::stoll(digits));
    long long value = negative ? -magnitude : magnitude;
    value = std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
    return {known.code, static_cast<std::int32_t>(value)};
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto exact = std::make_unique<char[]>(size == 0 ? 1 : size);
  // An empty input may come with a null pointer, which memcpy must not be given.
  if (size != 0) std::memcpy(exact.get(), data, size);
  const ParsedCommand parsed = ParseRemoteCommand(exact.get(), size);

  // These checks do not use Reference, so they also catch a mistake both readings share. The range
  // test relies on the codes from RC_PLAY_PREV to RC_STATUS being contiguous.
  const bool valued =
      parsed.code == RC_PLAY || parsed.code == RC_VOLUME_SET || parsed.code == RC_PLAY_MODE;
  const bool known =
      parsed.code == RC_OTHER || (parsed.code >= RC_PLAY_PREV && parsed.code <= RC_STATUS);
  if (!known || (!valued && parsed.value != 0)) std::abort();
  if (!(parsed == Reference(exact.get(), size))) std::abort();
  return 0;
}
