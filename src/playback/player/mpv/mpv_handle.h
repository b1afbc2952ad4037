// Owner of one libmpv core: destroying it stops playback and waits for the core to end.
#pragma once

#include <memory>

#include <mpv/client.h>

namespace playback::detail {

struct MpvTerminate {
  void operator()(mpv_handle* handle) const { mpv_terminate_destroy(handle); }
};
using MpvHandle = std::unique_ptr<mpv_handle, MpvTerminate>;

}  // namespace playback::detail
