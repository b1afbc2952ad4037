// Full paths of the clips the build makes for the player tests (playback-clips/ beside the
// test executables, which run in that folder).
#pragma once

#include <string>

#include "base/types.h"
#include "platform/process_paths.h"

namespace playback::testing {

inline std::wstring ClipPath(const std::wstring& name) {
  return platform::GetCurrentDir() + fw::kPathSeparator + L"playback-clips" + fw::kPathSeparator +
         name;
}

}  // namespace playback::testing
