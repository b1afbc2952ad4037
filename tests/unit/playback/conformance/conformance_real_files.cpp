// The conformance suite's unplayable files for the real players: made in a folder of the
// test's own beside the clips.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conformance/player_conformance_harness.h"
#include "support/test_clips.h"

namespace playback::testing {

std::vector<std::wstring> UnplayablePaths() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ClipPath(L"")).parent_path() / "unplayable";
  fs::create_directories(folder / "a folder.mp4");
  std::ofstream(folder / "empty.mp4", std::ios::binary).flush();
  std::ofstream(folder / "text.mp4", std::ios::binary) << "not a video\n";
  return {
      (folder / "missing.mpg").wstring(), (folder / "empty.mp4").wstring(),
      (folder / "text.mp4").wstring(),    (folder / "a folder.mp4").wstring(),
      L"http://127.0.0.1:9/short.mp4",
  };
}

}  // namespace playback::testing
