// Telling the solid-colour test clips apart on screen.
#pragma once

namespace playback::testing {

// Whether the colour (0xRRGGBB) is the clip's pure colour after video compression and
// conversion: the clip's channels high, the others low.
inline bool Looks(unsigned long rgb, unsigned long pure) {
  for (int shift : {16, 8, 0}) {
    const unsigned long got = (rgb >> shift) & 0xFF;
    const unsigned long want = (pure >> shift) & 0xFF;
    if (want >= 0x80 ? got < 0x60 : got > 0x40) return false;
  }
  return true;
}

}  // namespace playback::testing
