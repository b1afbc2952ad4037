// DirectShow driver: one surface of the player core, a filter graph of one file drawn by the
// plain Video Renderer into a child window of the video window. The graph is built on the
// driver's worker (the file is looked at there too: a share that does not answer never holds
// the UI thread) and used on the UI thread once built. A surface keeps its file for good:
// Wine keeps memory and a thread of every graph released, so a graph is rewound to play its
// file again rather than built anew, and only a file replaced since is built again.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "clip_surface.h"
#include "filter_graph.h"
#include "local_file.h"
#include "video_surface.h"

namespace playback::detail {

class DShowDriver;

class GraphSurface final : public ClipSurface {
 public:
  explicit GraphSurface(DShowDriver& driver);
  ~GraphSurface() override;

  void Open(const std::wstring& path) override;
  bool Reusable() const override { return false; }
  void Rewind() override;
  void Halt() override;
  void Unload() override;
  void Run() override;
  void Pause() override;
  void Restart() override;
  void SeekBy(double seconds, bool run) override;
  void SetAudio(int volume, bool muted) override;
  void ShowOnTop() override;
  void Hide() override;
  double Position() const override;
  long long FramesDrawn() const override;

  // For the driver, on the UI thread.
  // The worker's build of request `id`: the graph (none: the file cannot be played) and the
  // file's stamp when it was built.
  void OnBuilt(std::uint64_t id, std::shared_ptr<FilterGraph> graph, const FileStamp& stamp);
  // The worker's look at the file for the rewind `id` (none: no file there now).
  void OnLookedAt(std::uint64_t id, const std::optional<FileStamp>& stamp);
  // Reports the first picture once the graph has it.
  void CheckReady();
  // Reports what the graph has queued.
  void TakeEvents();
  // A graph let go is stopped, once the new picture of a switch is up.
  void StopIfLetGo();
  // Whether the frame timer should run for it: playing, or preparing its first picture.
  bool NeedsFrames() const;

 private:
  void Build();
  void AwaitFirstPicture();
  void Fail();

  DShowDriver& m_driver;
  // Declared before the graph, which is detached from it before the window goes.
  VideoSurface m_window;
  std::shared_ptr<FilterGraph> m_graph;
  std::wstring m_path;
  FileStamp m_stamp;             // of the file when the graph was built
  long m_volume;                 // for the graph, once it is built
  std::uint64_t m_building = 0;  // the build under way, 0 for none
  std::uint64_t m_looking = 0;   // the rewind waiting for its look at the file, 0 for none
  bool m_awaiting = false;       // paused, until its first picture is ready
  std::chrono::steady_clock::time_point m_awaitingSince{};
  bool m_letGo = false;  // unloaded: stopped at the next step
  bool m_ended = false;  // its run reached the end: no more pictures until it moves
  bool m_failed = false;
};

}  // namespace playback::detail
