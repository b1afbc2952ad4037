// One file's DirectShow filter graph, rendered with the plain Video Renderer into the video
// window and signalling its events to a window of the UI thread. A new graph is made for
// every file; destroying it detaches it from both windows before it is released.
#pragma once

#include <dshow.h>

#include "com_ptr.h"

namespace playback::detail {

class FilterGraph {
 public:
  FilterGraph() = default;
  ~FilterGraph();
  FilterGraph(const FilterGraph&) = delete;
  FilterGraph& operator=(const FilterGraph&) = delete;

  // Builds and renders the graph for the file, stopped. videoOwner 0: the video stays hidden.
  // False when the file cannot be rendered.
  bool Open(const wchar_t* path, HWND videoOwner, HWND eventWindow, UINT eventMessage);

  void Run();
  void Pause();
  void Stop();
  // Moves to the position (seconds, within the file), then runs or pauses. The graph is
  // stopped while it moves: seeking a running graph hangs under Wine.
  void SeekTo(double seconds, bool run);
  double Position() const;
  double Duration() const;
  void SetVolume(long hundredthsOfDb);
  // The next queued event; false when there is none.
  bool NextEvent(long* code);

 private:
  void ShowVideoIn(HWND owner);

  ComPtr<IGraphBuilder> m_graph;
  ComPtr<IMediaControl> m_control;
  ComPtr<IMediaEventEx> m_events;
  ComPtr<IMediaSeeking> m_seeking;
  ComPtr<IBasicAudio> m_audio;
  ComPtr<IVideoWindow> m_video;
};

}  // namespace playback::detail
