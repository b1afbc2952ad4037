// The remote-control text protocol: one command per datagram, turned into a RemoteCommand
// code and a value for the playback window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/types.h"

// Sent by the listener thread to the playback window: wParam is a RemoteCommand code,
// lParam the value as a signed 32-bit integer (sign-extended into LPARAM).
constexpr UINT WM_REMOTE_COMMAND = 9923;

enum RemoteCommand : int {
  RC_PLAY_PREV = 10,
  RC_PLAY_NEXT = 11,
  RC_SPEED = 12,
  RC_REWIND = 13,
  RC_PLAY = 14,
  RC_PAUSE = 15,
  RC_RESUME = 16,
  RC_STOP = 17,
  RC_VOLUME_UP = 18,
  RC_VOLUME_DOWN = 19,
  RC_VOLUME_SET = 20,
  RC_MUTE_ON = 21,
  RC_MUTE_OFF = 22,
  RC_PLAY_MODE = 23,
  // Asks for the kiosk's state; answered to the sender, never sent to the playback window.
  RC_STATUS = 24,
  RC_OTHER = 999,
};

// The largest datagram the protocol carries; the listener's receive buffer has this size.
inline constexpr std::size_t kRemoteDatagramMax = 100;

struct ParsedCommand {
  RemoteCommand code = RC_OTHER;
  std::int32_t value = 0;

  friend bool operator==(const ParsedCommand&, const ParsedCommand&) = default;
};

// Parses the first `received` bytes at `bytes` (never more, and never past the first zero
// byte). Words are matched without regard to ASCII case; "||" counts as one separator; the
// argument is read only for "play", "volumnset" and "playmode" (decimal, leading white space
// and one sign allowed, digits up to the first other character, none gives 0). An argument
// beyond the signed 32-bit range saturates to INT32_MIN / INT32_MAX. Unknown text gives
// RC_OTHER with value 0. `bytes` may be null when `received` is 0.
ParsedCommand ParseRemoteCommand(const char* bytes, std::size_t received);
