// The reply to a "status" query: one datagram of UTF-8 text, key=value pairs separated by ';',
// at most kStatusReplyMax bytes, e.g.
//   orvanta=1;state=standby;clip=red.mpg;slot=1;paused=0;volume=60;presence=0;last_trigger_s=12;
//   uptime_s=3600;playing_s=58;failed_clips=0;frames_drawn=1740;ui_delay_ms=12
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace remote {

inline constexpr std::size_t kStatusReplyMax = 512;

struct KioskStatus {
  // "dialog" (the operator's dialog is up), "standby", "sensor", "wait" (the black pause
  // after the sensor clips) or "stopped" (a remote stop, until the ring goes on).
  std::wstring state = L"dialog";
  std::wstring clip;  // file name of the clip on screen, empty when none
  int slot = 0;       // its slot 1..5 in its ring, 0 when none
  bool paused = false;
  int volume = 0;
  bool presence = false;        // presence is held
  long long lastTriggerS = -1;  // seconds since the last presence trigger, -1 if none yet
  long long uptimeS = 0;        // seconds since the program started
  long long playingS = 0;       // seconds since the clip on screen started, 0 when none
  int failedClips = 0;          // clips that could not be played since the start
  // Added after the keys above, so readers of the first ones keep working.
  long long framesDrawn = 0;  // pictures drawn for the clip on screen, -1 when unknown
  long long uiDelayMs = 0;    // the UI thread's worst delay in the last minute
};

// The reply text. The clip name is cut (never inside a UTF-8 sequence) so that the whole reply
// fits kStatusReplyMax; ';', '=' and '%' in it and control characters are written as %XX so the
// pairs always split cleanly.
std::string FormatStatus(const KioskStatus& status);

// Reads a reply FormatStatus wrote (a console collecting replies). Keys it does not know are
// ignored, missing ones keep their defaults. False when the text is not a status reply (no
// "orvanta=" pair first).
bool ParseStatus(std::string_view reply, KioskStatus* status);

// Seconds since the program was loaded.
long long ProcessUptimeSeconds();

}  // namespace remote
