// mpv backend: a count of the libmpv cores of the process, for tests and benchmarks that
// check cores are reused and files let go.
#pragma once

namespace playback::detail {

struct MpvCoreCensus {
  int started = 0;       // cores ever started
  int alive = 0;         // cores running now
  int holdingFiles = 0;  // running cores with a file open (not idle)
  int sounding = 0;      // of those, the ones playing (not paused) and not muted
};

// UI thread.
MpvCoreCensus TakeMpvCoreCensus();

}  // namespace playback::detail
