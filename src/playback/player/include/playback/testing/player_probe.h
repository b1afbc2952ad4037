// What tests may ask of the player core of any backend (UI thread).
#pragma once

namespace playback::testing {

// Clips the newest player alive holds prepared: cued and paused on their first picture.
int CuesReady();

}  // namespace playback::testing
