// The program's volume 0..100 on DirectShow's scale, hundredths of a decibel from -10000
// (silence) to 0 (full). The gain follows the cube of the volume, as mpv's volume does, so a
// volume sounds alike on both targets and steps of 10 are even to the ear.
#pragma once

namespace playback::detail {

long ToDirectShowVolume(int volume);

}  // namespace playback::detail
