// DirectShow backend: building, driving and tearing down one file's filter graph.
#include "filter_graph.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace playback::detail {
namespace {

constexpr double kUnitsPerSecond = 1e7;  // DirectShow media time: 100 ns

// Every graph of the process, for the tests' counts: graphs are made on the worker and
// counted on the UI thread.
std::mutex g_liveMutex;
std::vector<const FilterGraph*>& LiveGraphs() {
  static std::vector<const FilterGraph*> graphs;
  return graphs;
}
std::atomic<int> g_builtGraphs{0};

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

FilterGraph::FilterGraph() {
  std::lock_guard lock(g_liveMutex);
  LiveGraphs().push_back(this);
}

FilterGraph::~FilterGraph() {
  if (m_control) m_control->Stop();
  if (m_events) m_events->SetNotifyWindow(0, 0, 0);
  if (m_video) {
    // Hidden before it loses its owner, so it never shows as a window of its own.
    m_video->put_Visible(OAFALSE);
    m_video->put_MessageDrain(0);
    m_video->put_Owner(0);
  }
  std::lock_guard lock(g_liveMutex);
  std::erase(LiveGraphs(), this);
}

int FilterGraph::LiveCount() {
  std::lock_guard lock(g_liveMutex);
  return static_cast<int>(LiveGraphs().size());
}

int FilterGraph::BuildCount() { return g_builtGraphs; }

int FilterGraph::ActiveCount() {
  std::lock_guard lock(g_liveMutex);
  return static_cast<int>(std::count_if(
      LiveGraphs().begin(), LiveGraphs().end(),
      [](const FilterGraph* graph) { return graph->m_adopted && !graph->Stopped(); }));
}

int FilterGraph::ReadyAtStartCount() {
  std::lock_guard lock(g_liveMutex);
  return static_cast<int>(
      std::count_if(LiveGraphs().begin(), LiveGraphs().end(), [](const FilterGraph* graph) {
        OAFilterState state = State_Stopped;
        return graph->m_adopted && graph->AtStart() && graph->m_control &&
               graph->m_control->GetState(0, &state) == S_OK && state == State_Paused;
      }));
}

ComPtr<IBaseFilter> FilterGraph::MakeVideoRenderer() {
  ComPtr<IBaseFilter> renderer;
  CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   renderer.PutVoid());
  return renderer;
}

bool FilterGraph::Open(const wchar_t* path, IBaseFilter* renderer, HWND eventWindow,
                       UINT eventMessage) {
  ++g_builtGraphs;
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              m_graph.PutVoid()))) {
    return false;
  }
  // The plain Video Renderer goes in before rendering so the graph connects to it: the
  // default renderers (VMR, EVR) draw nothing into a child window under Wine.
  if (renderer) m_graph->AddFilter(renderer, L"Video Renderer");
  if (FAILED(m_graph->RenderFile(path, nullptr))) return false;
  // A file without pictures leaves the renderer unconnected; it would never complete.
  if (renderer && !HasConnectedInput(renderer)) {
    m_graph->RemoveFilter(renderer);
  } else if (renderer) {
    renderer->QueryInterface(IID_IQualProp, m_quality.PutVoid());
  }

  m_control = m_graph.As<IMediaControl>(IID_IMediaControl);
  m_filter = m_graph.As<IMediaFilter>(IID_IMediaFilter);
  m_events = m_graph.As<IMediaEventEx>(IID_IMediaEventEx);
  m_seeking = m_graph.As<IMediaSeeking>(IID_IMediaSeeking);
  m_audio = m_graph.As<IBasicAudio>(IID_IBasicAudio);
  m_video = m_graph.As<IVideoWindow>(IID_IVideoWindow);
  m_basicVideo = m_graph.As<IBasicVideo>(IID_IBasicVideo);
  if (!m_control || !m_events) return false;
  // The clock is chosen now, so Run can start from its present time.
  if (auto manager = m_graph.As<IFilterGraph>(IID_IFilterGraph)) manager->SetDefaultSyncSource();
  m_events->SetNotifyWindow(reinterpret_cast<OAHWND>(eventWindow), static_cast<long>(eventMessage),
                            0);
  return true;
}

long long FilterGraph::FramesDrawn() const {
  int drawn = 0;
  if (!m_quality || FAILED(m_quality->get_FramesDrawn(&drawn))) return -1;
  return drawn;
}

void FilterGraph::ShowVideoIn(HWND owner) {
  if (!m_video) return;
  // A window gone meanwhile is none: the renderer's own window never shows on its own.
  if (!owner || !IsWindow(owner)) {
    m_video->put_AutoShow(OAFALSE);
    m_video->put_Visible(OAFALSE);
    return;
  }
  m_owner = owner;
  m_video->put_Owner(reinterpret_cast<OAHWND>(owner));
  m_video->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  FitVideo();
  // Keys and clicks on the picture go to the video window, as if it had no child.
  m_video->put_MessageDrain(reinterpret_cast<OAHWND>(GetParent(owner)));
  m_video->put_Visible(OATRUE);
}

void FilterGraph::FitVideo() {
  if (!m_video || !m_owner) return;
  RECT client{};
  GetClientRect(m_owner, &client);
  m_video->SetWindowPosition(0, 0, client.right - client.left, client.bottom - client.top);
}

bool FilterGraph::DrawHeldPicture() {
  if (!m_basicVideo || !m_owner || m_state != State_Paused) return false;
  // The renderer's own window fills the clip's window.
  const HWND target = GetWindow(m_owner, GW_CHILD);
  // Wine's renderer does not tell the size needed: room for the largest picture format.
  long width = 0;
  long height = 0;
  if (!target || FAILED(m_basicVideo->GetVideoSize(&width, &height)) || width <= 0 || height <= 0) {
    return false;
  }
  long size =
      static_cast<long>(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)) + width * height * 4;
  std::vector<long> image((size + sizeof(long) - 1) / sizeof(long));
  // None while the clip has no picture within its playing range (the renderer was sent
  // only its end).
  if (FAILED(m_basicVideo->GetCurrentImage(&size, image.data()))) return false;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(image.data());
  const BITMAPINFOHEADER& header = info->bmiHeader;
  std::size_t table = header.biClrUsed * sizeof(RGBQUAD);
  if (header.biCompression == BI_BITFIELDS) table = 3 * sizeof(DWORD);
  if (header.biBitCount <= 8 && header.biClrUsed == 0) {
    table = (std::size_t{1} << header.biBitCount) * sizeof(RGBQUAD);
  }
  const auto* bits = reinterpret_cast<const BYTE*>(image.data()) + header.biSize + table;
  RECT client{};
  GetClientRect(target, &client);
  HDC dc = GetDC(target);
  if (!dc) return false;
  SetStretchBltMode(dc, COLORONCOLOR);
  const int drawn = StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, header.biWidth,
                                  std::abs(header.biHeight), bits, info, DIB_RGB_COLORS, SRCCOPY);
  ReleaseDC(target, dc);
  return drawn > 0;
}

FilterGraph::Settling FilterGraph::PauseSettling() const {
  if (!m_control || m_state != State_Paused) return Settling::kFailed;
  OAFilterState state = State_Stopped;
  const HRESULT result = m_control->GetState(0, &state);
  if (result == S_OK) return state == State_Paused ? Settling::kDone : Settling::kFailed;
  // Still preparing, or a source that cannot give a picture while paused (it plays all the
  // same once run).
  if (result == VFW_S_STATE_INTERMEDIATE) return Settling::kPending;
  if (result == VFW_S_CANT_CUE) return Settling::kDone;
  return Settling::kFailed;
}

bool FilterGraph::ClockTime(REFERENCE_TIME* now) const {
  if (!m_filter) return false;
  ComPtr<IReferenceClock> clock;
  if (m_filter->GetSyncSource(reinterpret_cast<IReferenceClock**>(clock.PutVoid())) != S_OK ||
      !clock) {
    return false;
  }
  return SUCCEEDED(clock->GetTime(now));
}

void FilterGraph::Run() {
  if (!m_control || m_state == State_Running) return;
  REFERENCE_TIME now = 0;
  if (m_filter && ClockTime(&now)) {
    // From a pause the stream goes on where it stood: its start moves by the time paused.
    if (m_state == State_Paused && m_hasStreamStart) {
      m_streamStart += now - m_pausedAt;
    } else {
      m_streamStart = now;
    }
    m_hasStreamStart = true;
    m_filter->Run(m_streamStart);
  } else {
    m_control->Run();
  }
  m_state = State_Running;
  m_atStart = false;
}

void FilterGraph::Pause() {
  if (!m_control || m_state == State_Paused) return;
  if (m_state == State_Running && !ClockTime(&m_pausedAt)) m_hasStreamStart = false;
  if (m_state == State_Stopped) m_hasStreamStart = false;
  m_control->Pause();
  m_state = State_Paused;
}

void FilterGraph::Stop() {
  if (!m_control) return;
  m_control->Stop();
  m_state = State_Stopped;
  m_hasStreamStart = false;
  m_atStart = false;
}

void FilterGraph::Rewind() {
  SeekTo(0.0, false);
  m_atStart = true;
}

void FilterGraph::SeekTo(double seconds, bool run) {
  if (!m_control || !m_seeking) return;
  const double duration = Duration();  // 0 when the file does not tell
  const double target = std::max(0.0, duration > 0 ? std::min(seconds, duration) : seconds);
  LONGLONG position = std::llround(target * kUnitsPerSecond);
  Stop();
  m_seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                          AM_SEEKING_NoPositioning);
  if (run) {
    Run();
  } else {
    Pause();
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

void FilterGraph::DiscardEvents() {
  long code = 0;
  while (NextEvent(&code)) {
  }
}

}  // namespace playback::detail
