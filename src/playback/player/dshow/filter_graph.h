// One file's DirectShow filter graph, rendered with the plain Video Renderer into the clip's
// own window and signalling its events to a window of the UI thread. A graph is built once
// and kept: it is paused on its first picture ahead of time, started from the graph clock's
// present time, and rewound to play again (Wine keeps memory and a thread of every graph
// released). Destroying it detaches it from both windows before it is released.
//
// Threads: a graph is built (Open, the first Rewind) on the player's worker and from then on
// used on the UI thread alone, once Adopt has handed it over.
#pragma once

#include <atomic>

#include <dshow.h>

#include "com_ptr.h"

namespace playback::detail {

class FilterGraph {
 public:
  FilterGraph();
  ~FilterGraph();
  FilterGraph(const FilterGraph&) = delete;
  FilterGraph& operator=(const FilterGraph&) = delete;

  // A plain Video Renderer for Open, made on the thread whose messages will carry its
  // pictures (the UI thread: under Wine the renderer's window belongs to the thread that made
  // it). Empty when it cannot be made.
  static ComPtr<IBaseFilter> MakeVideoRenderer();

  // Builds and renders the graph for the file, stopped, with the renderer given (none: the
  // graph's own choice). Its events are signalled to the window. False when the file cannot
  // be rendered.
  bool Open(const wchar_t* path, IBaseFilter* renderer, HWND eventWindow, UINT eventMessage);
  // UI thread: the graph is the UI thread's from now on.
  void Adopt() { m_adopted = true; }
  // Shows the video in the window, filling it (null: the video stays hidden).
  void ShowVideoIn(HWND owner);
  // Whether the last Pause or Rewind has its first picture: done, still going, or failed.
  enum class Settling { kDone, kPending, kFailed };
  Settling PauseSettling() const;

  // Runs from the graph clock's present time: the picture now held is due at once (the
  // graph manager's own Run waits another ~200 ms under Wine). A paused graph resumes where
  // it was.
  void Run();
  void Pause();
  void Stop();
  // Stopped, moved to the start and paused: the first picture is being prepared.
  void Rewind();
  // Moves to the position (seconds, within the file), then runs or pauses. The graph is
  // stopped while it moves: seeking a running graph hangs under Wine.
  void SeekTo(double seconds, bool run);
  // Paused at the start since the last Rewind, never run since.
  bool AtStart() const { return m_atStart; }
  bool Stopped() const { return m_state == State_Stopped; }
  bool Running() const { return m_state == State_Running; }
  double Position() const;
  double Duration() const;
  void SetVolume(long hundredthsOfDb);
  // Fits the picture to the size of its owner window again.
  void FitVideo();
  // Draws the picture a paused graph holds into its video window now. Under Wine the
  // renderer draws a picture only when it receives it, so a clip paused while its window
  // was hidden or covered shows nothing of it when the window comes up; and an MPEG clip's
  // first picture is due only ~0.5 s after the start (Wine keeps the container's start
  // offset). False when there is no picture to draw.
  bool DrawHeldPicture();
  // Pictures the Video Renderer has drawn since the graph last started streaming; -1 when the
  // graph has no picture or the renderer does not count.
  long long FramesDrawn() const;
  // The next queued event; false when there is none.
  bool NextEvent(long* code);
  // Drops every queued event.
  void DiscardEvents();

  // For the tests: graphs alive in the process, graphs ever built, and of those handed to the
  // UI thread the ones paused or running, and those paused at their start with the first
  // picture ready.
  static int LiveCount();
  static int BuildCount();
  static int ActiveCount();
  static int ReadyAtStartCount();

 private:
  bool ClockTime(REFERENCE_TIME* now) const;

  ComPtr<IGraphBuilder> m_graph;
  ComPtr<IMediaControl> m_control;
  ComPtr<IMediaFilter> m_filter;
  ComPtr<IMediaEventEx> m_events;
  ComPtr<IMediaSeeking> m_seeking;
  ComPtr<IBasicAudio> m_audio;
  ComPtr<IVideoWindow> m_video;
  ComPtr<IBasicVideo> m_basicVideo;
  ComPtr<IQualProp> m_quality;  // the Video Renderer's own counts
  HWND m_owner = nullptr;
  FILTER_STATE m_state = State_Stopped;
  bool m_atStart = false;
  // Reference time of stream time 0 while it runs, and when it was paused.
  REFERENCE_TIME m_streamStart = 0;
  REFERENCE_TIME m_pausedAt = 0;
  bool m_hasStreamStart = false;
  std::atomic<bool> m_adopted{false};
};

}  // namespace playback::detail
