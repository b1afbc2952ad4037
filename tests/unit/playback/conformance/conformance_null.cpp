// The conformance suite's harness for the null player: its clock moves a little each time
// the loop runs, and the files it cannot play are marked so.
#include <string>
#include <vector>

#include "conformance/player_conformance_harness.h"
#include "framework/null/null_backend.h"
#include "playback/testing/player_log.h"
#include "support/test_clips.h"

namespace playback::testing {

void DeliverLibraryEvents() {
  fw::null::PumpMessages();
  AdvanceClips(0.05);
}

std::vector<std::wstring> UnplayablePaths() {
  std::vector<std::wstring> paths = {ClipPath(L"missing.mpg"), ClipPath(L"text.mp4")};
  for (const std::wstring& path : paths) MarkUnplayable(path);
  return paths;
}

}  // namespace playback::testing
