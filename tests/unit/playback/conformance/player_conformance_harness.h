// What the player conformance suite needs of each player it runs on: how the library's
// events reach the UI thread (and, for the null player, its simulated clock moving on), and
// files that exist by name but cannot be played. One implementation per player, linked into
// that player's test program.
#pragma once

#include <string>
#include <vector>

namespace playback::testing {

// Runs on the UI thread whatever the media library has signalled so far.
void DeliverLibraryEvents();
// Paths that the player must refuse with one failure notice: missing files, files that are
// no video, and whatever else this player cannot open. Called with the player alive.
std::vector<std::wstring> UnplayablePaths();

}  // namespace playback::testing
