// DirectShow backend: building, driving and tearing down one file's filter graph.
#include "filter_graph.h"

#include <algorithm>
#include <cmath>

namespace playback::detail {
namespace {

constexpr double kUnitsPerSecond = 1e7;  // DirectShow media time: 100 ns

// Whether any input pin of the filter was connected by rendering.
bool HasConnectedInput(IBaseFilter* filter) {
  ComPtr<IEnumPins> pins;
  if (FAILED(filter->EnumPins(reinterpret_cast<IEnumPins**>(pins.PutVoid())))) return false;
  ComPtr<IPin> pin;
  while (pins->Next(1, reinterpret_cast<IPin**>(pin.PutVoid()), nullptr) == S_OK) {
    ComPtr<IPin> peer;
    if (SUCCEEDED(pin->ConnectedTo(reinterpret_cast<IPin**>(peer.PutVoid())))) return true;
  }
  return false;
}

}  // namespace

FilterGraph::~FilterGraph() {
  if (m_control) m_control->Stop();
  if (m_events) m_events->SetNotifyWindow(0, 0, 0);
  if (m_video) {
    // Hidden before it loses its owner, so it never shows as a window of its own.
    m_video->put_Visible(OAFALSE);
    m_video->put_MessageDrain(0);
    m_video->put_Owner(0);
  }
}

bool FilterGraph::Open(const wchar_t* path, HWND videoOwner, HWND eventWindow, UINT eventMessage) {
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              m_graph.PutVoid()))) {
    return false;
  }
  // The plain Video Renderer goes in before rendering so the graph connects to it: the
  // default renderers (VMR, EVR) draw nothing into a child window under Wine.
  ComPtr<IBaseFilter> renderer;
  if (SUCCEEDED(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IBaseFilter, renderer.PutVoid()))) {
    m_graph->AddFilter(renderer.Get(), L"Video Renderer");
  }
  if (FAILED(m_graph->RenderFile(path, nullptr))) return false;
  // A file without pictures leaves the renderer unconnected; it would never complete.
  if (renderer && !HasConnectedInput(renderer.Get())) m_graph->RemoveFilter(renderer.Get());

  m_control = m_graph.As<IMediaControl>(IID_IMediaControl);
  m_events = m_graph.As<IMediaEventEx>(IID_IMediaEventEx);
  m_seeking = m_graph.As<IMediaSeeking>(IID_IMediaSeeking);
  m_audio = m_graph.As<IBasicAudio>(IID_IBasicAudio);
  m_video = m_graph.As<IVideoWindow>(IID_IVideoWindow);
  if (!m_control || !m_events) return false;
  m_events->SetNotifyWindow(reinterpret_cast<OAHWND>(eventWindow), static_cast<long>(eventMessage),
                            0);
  if (m_video) ShowVideoIn(videoOwner);
  return true;
}

void FilterGraph::ShowVideoIn(HWND owner) {
  if (!owner) {
    m_video->put_AutoShow(OAFALSE);
    m_video->put_Visible(OAFALSE);
    return;
  }
  m_video->put_Owner(reinterpret_cast<OAHWND>(owner));
  m_video->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  RECT client{};
  GetClientRect(owner, &client);
  m_video->SetWindowPosition(0, 0, client.right - client.left, client.bottom - client.top);
  // Keys and clicks on the picture go to the video window, as if it had no child.
  m_video->put_MessageDrain(reinterpret_cast<OAHWND>(owner));
  m_video->put_Visible(OATRUE);
}

void FilterGraph::Run() {
  if (m_control) m_control->Run();
}

void FilterGraph::Pause() {
  if (m_control) m_control->Pause();
}

void FilterGraph::Stop() {
  if (m_control) m_control->Stop();
}

void FilterGraph::SeekTo(double seconds, bool run) {
  if (!m_control || !m_seeking) return;
  const double duration = Duration();  // 0 when the file does not tell
  const double target = std::max(0.0, duration > 0 ? std::min(seconds, duration) : seconds);
  LONGLONG position = std::llround(target * kUnitsPerSecond);
  m_control->Stop();
  m_seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                          AM_SEEKING_NoPositioning);
  if (run) {
    m_control->Run();
  } else {
    m_control->Pause();
  }
}

double FilterGraph::Position() const {
  LONGLONG position = 0;
  if (!m_seeking || FAILED(m_seeking->GetCurrentPosition(&position))) return 0.0;
  return static_cast<double>(position) / kUnitsPerSecond;
}

double FilterGraph::Duration() const {
  LONGLONG duration = 0;
  if (!m_seeking || FAILED(m_seeking->GetDuration(&duration))) return 0.0;
  return static_cast<double>(duration) / kUnitsPerSecond;
}

void FilterGraph::SetVolume(long hundredthsOfDb) {
  // Files without sound have no audio renderer: nothing to set.
  if (m_audio) m_audio->put_Volume(hundredthsOfDb);
}

bool FilterGraph::NextEvent(long* code) {
  if (!m_events) return false;
  long eventCode = 0;
  LONG_PTR first = 0;
  LONG_PTR second = 0;
  if (m_events->GetEvent(&eventCode, &first, &second, 0) != S_OK) return false;
  m_events->FreeEventParams(eventCode, first, second);
  *code = eventCode;
  return true;
}

}  // namespace playback::detail
