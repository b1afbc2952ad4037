// Clip switching with DirectShow under Wine, as a visitor sees it: the next clip is cued,
// plays later by OpenFile while the current one runs, and a second thread reads the centre
// pixel of the full-screen video window from the screen about every millisecond. The UI
// thread runs a message loop that waits for messages without a time limit, as the program's
// does, so the pictures reach the screen only as the player's own pumping lets them.
// Reports per switch: OpenFile -> the new clip's colour on screen, and how long the screen
// showed neither clip (black); then memory and threads of the process over the switches.
//
//   playback_dshow_switch_bench.exe [switches = 30] [ms played between switches = 800]
//                                   [format = mp4|mpg] [cue = 1|0]
//
// Wine 8, Xvfb 1280x720, 720p25 clips, 2 shared cores: cued, OpenFile -> new colour median
// 30-33 ms (p90 37-51, max 39-66) for MP4 and MPEG-1, 0 switches with black; not cued (the
// kept graph rewound at the switch) median 134 ms, first open ~500 ms. Over 300 switches
// RSS 198-201 MB, 14 threads, 2 graphs built.
#include <windows.h>
// After windows.h, which they need.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <psapi.h>
#include <tlhelp32.h>

#include "filter_graph.h"
#include "framework/wnd.h"
#include "playback/av_player.h"
#include "support/clip_colour.h"

namespace {

using Clock = std::chrono::steady_clock;
using playback::testing::Looks;

constexpr unsigned long kRed = 0xFF0000;
constexpr unsigned long kBlue = 0x0000FF;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::wstring Clip(const std::string& name) {
  std::string path = std::string(ORV_BENCH_CLIP_DIR) + "/" + name;
  std::replace(path.begin(), path.end(), '/', '\\');
  return std::wstring(path.begin(), path.end());  // the build folder's path is ASCII
}

struct Sample {
  Clock::time_point at;
  unsigned long rgb;
};

// Reads the screen's pixel at a point about every millisecond on its own thread.
class ScreenSampler {
 public:
  ScreenSampler(int x, int y) : m_x(x), m_y(y) {
    m_samples.reserve(1 << 22);
    m_thread = std::thread([this] { Run(); });
  }
  ~ScreenSampler() {
    m_stop = true;
    m_thread.join();
  }
  // Samples taken at or after `from`, up to now.
  std::vector<Sample> Since(Clock::time_point from) {
    const size_t n = m_count.load();
    std::vector<Sample> out;
    for (size_t i = 0; i < n; ++i) {
      if (m_samples[i].at >= from) out.push_back(m_samples[i]);
    }
    return out;
  }
  void Clear() { m_clear = true; }

 private:
  void Run() {
    HDC screen = GetDC(nullptr);
    while (!m_stop) {
      if (m_clear.exchange(false)) m_count = 0;
      const COLORREF c = GetPixel(screen, m_x, m_y);
      const unsigned long rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      const size_t i = m_count.load();
      if (i < m_samples.capacity()) {
        if (i < m_samples.size()) {
          m_samples[i] = {Clock::now(), rgb};
        } else {
          m_samples.push_back({Clock::now(), rgb});
        }
        m_count = i + 1;
      }
      Sleep(1);
    }
    ReleaseDC(nullptr, screen);
  }

  int m_x;
  int m_y;
  std::vector<Sample> m_samples;
  std::atomic<size_t> m_count{0};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_clear{false};
  std::thread m_thread;
};

// The program's message loop: handles what is queued, then waits for the next message with
// no time limit.
void RunLoopUntil(const std::function<bool()>& done) {
  while (!done()) {
    MSG msg;
    while (!done() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// Runs the loop for the given time.
void RunLoopFor(int ms) {
  static std::atomic<bool> due;
  due = false;
  const UINT_PTR timer =
      SetTimer(nullptr, 0, static_cast<UINT>(ms), [](HWND, UINT, UINT_PTR, DWORD) { due = true; });
  RunLoopUntil([] { return due.load(); });
  KillTimer(nullptr, timer);
}

struct Summary {
  std::vector<double> values;
  void Print(const char* what) const {
    if (values.empty()) {
      std::printf("  %-40s no samples\n", what);
      return;
    }
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    std::printf("  %-40s median %7.1f ms  p90 %7.1f  max %7.1f  min %7.1f  (n=%zu)\n", what,
                v[v.size() / 2], v[v.size() * 9 / 10], v.back(), v.front(), v.size());
  }
};

void PrintProcess(int switches) {
  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  int threads = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    threads += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
  }
  CloseHandle(snapshot);
  std::printf("  after %4d switches: RSS %6.1f MB, %3d threads, %2d graphs (%d built)\n", switches,
              memory.WorkingSetSize / 1048576.0, threads,
              playback::detail::FilterGraph::LiveCount(),
              playback::detail::FilterGraph::BuildCount());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int switches = argc > 1 ? std::atoi(argv[1]) : 30;
  const int dwellMs = argc > 2 ? std::atoi(argv[2]) : 800;
  const std::string format = argc > 3 ? argv[3] : "mp4";
  const bool cue = argc > 4 ? std::atoi(argv[4]) != 0 : true;
  const std::wstring clips[2] = {Clip("red-10s." + format), Clip("blue-10s." + format)};
  const unsigned long colours[2] = {kRed, kBlue};

  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  fw::CWnd window;
  fw::CWnd video;
  window.Create(nullptr, L"Bench", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 0);
  video.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, RECT{0, 0, width, height}, &window,
               30000);
  CAVPlayer player;
  if (!player.Init()) return 1;
  player.SetHWND(video.GetSafeHwnd(), window.GetSafeHwnd());
  player.Volume(0);
  ScreenSampler sampler(width / 2, height / 2);

  std::printf("%d switches, %s, %d ms between, cue %s, %dx%d\n", switches, format.c_str(), dwellMs,
              cue ? "on" : "off", width, height);
  Summary latency;
  Summary black;
  Summary openCall;
  int blackSwitches = 0;
  int missed = 0;
  for (int i = 0; i <= switches; ++i) {
    const int next = i % 2;
    if (cue) {
      player.Cue({clips[next]});
      const auto deadline = Clock::now() + std::chrono::seconds(10);
      // Readiness comes without a message: look again every few milliseconds.
      const UINT_PTR poll = SetTimer(nullptr, 0, 5, nullptr);
      RunLoopUntil([&] {
        return playback::detail::FilterGraph::ReadyAtStartCount() >= 1 || Clock::now() > deadline;
      });
      KillTimer(nullptr, poll);
    }
    RunLoopFor(dwellMs);
    sampler.Clear();
    const auto start = Clock::now();
    player.OpenFile(clips[next].c_str(), 1);
    const auto opened = Clock::now();
    RunLoopFor(600);
    if (i == 0) continue;  // the first file starts the output
    openCall.values.push_back(Ms(opened - start));
    double shownAt = -1;
    double blackMs = 0;
    Clock::time_point lastAt = start;
    bool lastBlack = false;
    for (const Sample& s : sampler.Since(start)) {
      const bool isNew = Looks(s.rgb, colours[next]);
      const bool isOld = Looks(s.rgb, colours[1 - next]);
      if (lastBlack) blackMs += Ms(s.at - lastAt);
      lastBlack = !isNew && !isOld;
      lastAt = s.at;
      if (isNew) {
        shownAt = Ms(s.at - start);
        break;
      }
    }
    if (shownAt < 0) {
      ++missed;
      continue;
    }
    latency.values.push_back(shownAt);
    black.values.push_back(blackMs);
    blackSwitches += blackMs > 0 ? 1 : 0;
    if (i % 50 == 0) PrintProcess(i);
  }
  openCall.Print("OpenFile call");
  latency.Print("OpenFile -> new colour on screen");
  black.Print("black between the clips");
  std::printf("  %d of %d switches showed black, %d never showed the new clip\n", blackSwitches,
              switches, missed);
  PrintProcess(switches);
  player.Stop();
  return 0;
}
