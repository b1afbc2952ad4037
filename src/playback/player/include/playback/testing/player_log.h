// The null player's record, for tests of the windows that drive CAVPlayer. Every call of
// every null player is logged in order; a test ends the playing clip when it wants to. Used
// on the UI thread only, like the player itself.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/types.h"

namespace playback::testing {

struct PlayerCall {
  explicit PlayerCall(std::string callName) : name(std::move(callName)) {}
  PlayerCall(std::string callName, int argument) : name(std::move(callName)), value(argument) {}
  // OpenFile: the path and the second argument.
  PlayerCall(std::string callName, std::wstring filePath, int argument)
      : name(std::move(callName)), path(std::move(filePath)), value(argument) {}
  // Cue: the files named.
  PlayerCall(std::string callName, std::vector<std::wstring> filePaths)
      : name(std::move(callName)), paths(std::move(filePaths)) {}
  // SetHWND: the two windows.
  PlayerCall(std::string callName, HWND videoWindow, HWND notifyWindow)
      : name(std::move(callName)), video(videoWindow), notify(notifyWindow) {}

  bool operator==(const PlayerCall&) const = default;

  std::string name;       // the CAVPlayer method: "Init", "OpenFile", "Volume", "~CAVPlayer"...
  std::wstring path;      // OpenFile
  std::vector<std::wstring> paths;  // Cue
  int value = 0;          // Volume, SetMute, OpenFile's second argument: as passed
  HWND video = nullptr;   // SetHWND
  HWND notify = nullptr;  // SetHWND
};

// Readable failure messages in GoogleTest.
void PrintTo(const PlayerCall& call, std::ostream* out);

// Every call made on a null player so far (queries excluded), oldest first.
std::vector<PlayerCall>& PlayerLog();
void ClearPlayerLog();

// The open file of the newest null player still alive plays to its end: its state becomes
// PS_ENDED and WM_PLAYER_NOTIFY with PN_END_OF_MEDIA is posted to its notify window. False
// (and nothing happens) when there is no player or its file is not opening or playing; a
// paused file ends too.
bool EndCurrentClip();

// The simulated clock of the newest null player still alive moves on by the seconds given:
// its running clips move with it (a clip lasts 2 s, 30 s when its name says "long"), and a
// clip that reaches its end ends as with EndCurrentClip.
void AdvanceClips(double seconds);
// From now on the newest null player still alive cannot open the file (as if missing).
void MarkUnplayable(const std::wstring& path);

// The files the newest null player still alive was last asked to cue (empty when none).
std::vector<std::wstring> CuedFiles();

}  // namespace playback::testing
