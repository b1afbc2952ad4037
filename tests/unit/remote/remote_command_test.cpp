#include "remote/remote_command.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct Case {
  std::string datagram;  // may hold zero bytes
  ParsedCommand expected;
};

// Every command word, in the controllers' spelling, with and without an argument.
TEST(ParseRemoteCommand, CommandWordsAndArguments) {
  const Case cases[] = {
      {"playpre", {RC_PLAY_PREV, 0}},
      {"playnext", {RC_PLAY_NEXT, 0}},
      {"speed", {RC_SPEED, 0}},
      {"rewind", {RC_REWIND, 0}},
      {"play", {RC_PLAY, 0}},
      {"play|3", {RC_PLAY, 3}},
      {"pause", {RC_PAUSE, 0}},
      {"resume", {RC_RESUME, 0}},
      {"stop", {RC_STOP, 0}},
      {"stop|5", {RC_STOP, 0}},  // accepted and ignored
      {"volumnincrease", {RC_VOLUME_UP, 0}},
      {"volumndecrease|9", {RC_VOLUME_DOWN, 0}},
      {"volumnset|50", {RC_VOLUME_SET, 50}},
      {"volumnmuteon", {RC_MUTE_ON, 0}},
      {"volumnmuteoff", {RC_MUTE_OFF, 0}},
      {"playmode|2", {RC_PLAY_MODE, 2}},
      {"status", {RC_STATUS, 0}},
      {"STATUS", {RC_STATUS, 0}},
      {"Status|7", {RC_STATUS, 0}},  // takes no argument
      {"statuses", {RC_OTHER, 0}},
      {"volumeset|50", {RC_OTHER, 0}},  // the "volume" spelling is not a command
      {"playprev", {RC_OTHER, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseRemoteCommand(c.datagram.data(), c.datagram.size()), c.expected) << c.datagram;
}

// Text rules: case, separators, blanks, zero bytes, line ends, numbers.
TEST(ParseRemoteCommand, TextRules) {
  using namespace std::string_literals;
  const Case cases[] = {
      // ASCII case is ignored in the whole text.
      {"PLAY", {RC_PLAY, 0}},
      {"PlAy|7", {RC_PLAY, 7}},
      {"VOLUMNSET|12", {RC_VOLUME_SET, 12}},
      // "||" counts as one separator, in one pass from the left.
      {"volumnset||50", {RC_VOLUME_SET, 50}},
      {"volumnset|||50", {RC_VOLUME_SET, 0}},  // "||" + "|": the argument is empty
      {"volumnset|50|abc", {RC_VOLUME_SET, 50}},
      {"volumnset|50||7", {RC_VOLUME_SET, 50}},
      {"volumnset|", {RC_VOLUME_SET, 0}},
      {"volumnset|abc", {RC_VOLUME_SET, 0}},
      {"|play", {RC_OTHER, 0}},
      {"||play", {RC_OTHER, 0}},
      {"play||", {RC_PLAY, 0}},
      // Blanks: skipped before the digits only.
      {"volumnset| 50", {RC_VOLUME_SET, 50}},
      {"volumnset|\t 8x", {RC_VOLUME_SET, 8}},
      {" play", {RC_OTHER, 0}},
      {"play ", {RC_OTHER, 0}},
      {"volumnset|5 0", {RC_VOLUME_SET, 5}},
      // A line end is part of the word.
      {"play\n", {RC_OTHER, 0}},
      {"play\r\n", {RC_OTHER, 0}},
      {"play|3\r\n", {RC_PLAY, 3}},
      // The text ends at the first zero byte.
      {"play\0|9"s, {RC_PLAY, 0}},
      {"volumnset|4\0"
       "2"s,
       {RC_VOLUME_SET, 4}},
      {"\0play"s, {RC_OTHER, 0}},
      {"", {RC_OTHER, 0}},
      // Signs and the 32-bit range (beyond it the value saturates).
      {"volumnset|-5", {RC_VOLUME_SET, -5}},
      {"volumnset|+5", {RC_VOLUME_SET, 5}},
      {"volumnset|-", {RC_VOLUME_SET, 0}},
      {"volumnset|+-5", {RC_VOLUME_SET, 0}},
      {"volumnset|007", {RC_VOLUME_SET, 7}},
      {"playmode|2147483647", {RC_PLAY_MODE, kMax}},
      {"playmode|2147483648", {RC_PLAY_MODE, kMax}},
      {"playmode|-2147483648", {RC_PLAY_MODE, kMin}},
      {"playmode|-2147483649", {RC_PLAY_MODE, kMin}},
      {"play|99999999999999999999999999", {RC_PLAY, kMax}},
      {"play|-99999999999999999999999999", {RC_PLAY, kMin}},
      {"play|00000000000000000000000000042", {RC_PLAY, 42}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseRemoteCommand(c.datagram.data(), c.datagram.size()), c.expected)
        << "datagram \"" << c.datagram << "\"";
}

// The received count bounds the text: bytes after it in the buffer are never read, and a
// full 100-byte datagram is read whole.
TEST(ParseRemoteCommand, ReadsOnlyTheReceivedBytes) {
  std::vector<char> buffer(kRemoteDatagramMax + 16, '7');
  const std::string head = "volumnset|";
  std::copy(head.begin(), head.end(), buffer.begin());
  // 90 digits fill the datagram to exactly 100 bytes; the '7's after them must not count.
  std::fill(buffer.begin() + head.size(), buffer.begin() + kRemoteDatagramMax, '0');
  buffer[kRemoteDatagramMax - 1] = '6';
  EXPECT_EQ(ParseRemoteCommand(buffer.data(), kRemoteDatagramMax),
            (ParsedCommand{RC_VOLUME_SET, 6}));

  const std::string word = "playmodeXYZ";
  EXPECT_EQ(ParseRemoteCommand(word.data(), 8), (ParsedCommand{RC_PLAY_MODE, 0}));
  EXPECT_EQ(ParseRemoteCommand(word.data(), 4), (ParsedCommand{RC_PLAY, 0}));
  EXPECT_EQ(ParseRemoteCommand(word.data(), 0), (ParsedCommand{RC_OTHER, 0}));
  EXPECT_EQ(ParseRemoteCommand(nullptr, 0), (ParsedCommand{RC_OTHER, 0}));
}

}  // namespace
