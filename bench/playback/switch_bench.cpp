// Clip switching as a visitor sees it, measured on the screen (the centre pixel of the
// video window, read back from the X server about every millisecond):
//  - switch: OpenFile of another clip while one plays -> the new clip's first picture;
//  - chain: 1 s clips, each opened from the previous one's end notification (the
//    presentation's way) -> the picture that shows between them, and how long the screen
//    shows neither clip (black);
//  - cued switch: the next clip named by Cue and given time to get ready, then OpenFile ->
//    its first picture, and how long the screen showed neither clip;
//  - start: OpenFile of the first clip right after SetHWND, and a second after it (as the
//    presentation starts) -> its first picture; after Stop, OpenFile -> the first picture;
//  - memory: resident size after a ring of one cued clip played over and over;
// for our player (libmpv in a GTK video child) and for the mpv command-line player in the
// same window on the same clips (switch by IPC loadfile; chain as a playlist).
//
//   playback_switch_bench [switches = 20] [chained clips = 10]      (needs $DISPLAY < :10)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtk/gtk.h>

#include "framework/native_window.h"
#include "framework/wnd.h"
#include "gtk_test_support.h"
#include "mpv_cli.h"
#include "playback/av_player.h"
#include "support/clip_colour.h"

namespace {

using Clock = std::chrono::steady_clock;
using playback::testing::Looks;
using namespace std::chrono_literals;

constexpr unsigned long kRed = 0xFF0000;
constexpr unsigned long kBlue = 0x0000FF;

std::string Clip(const char* name) { return std::string(ORV_BENCH_CLIP_DIR) + "/" + name; }
std::wstring WideClip(const char* name) {
  const std::string path = Clip(name);
  return std::wstring(path.begin(), path.end());  // the build folder's path is ASCII
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The centre pixel of a window of fixed size, read back from the X server.
class CentreProbe {
 public:
  explicit CentreProbe(unsigned long window) : m_window(window) {
    const gtktest::XConnection::Geometry g = m_x.GeometryOf(window);
    m_x0 = g.width / 2;
    m_y0 = g.height / 2;
  }
  unsigned long Read() { return m_x.PixelAt(m_window, m_x0, m_y0); }

 private:
  gtktest::XConnection m_x;
  unsigned long m_window;
  int m_x0 = 0;
  int m_y0 = 0;
};

// Runs the GLib loop (our player's wakeups, the window layer's messages) for a moment.
void Pump() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  std::this_thread::sleep_for(500us);
}

bool PumpUntil(const std::function<bool()>& done, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    Pump();
  }
  return true;
}

void PumpFor(Clock::duration duration) {
  const auto end = Clock::now() + duration;
  while (Clock::now() < end) Pump();
}

struct Summary {
  std::vector<double> values;
  void Print(const char* what) const {
    if (values.empty()) {
      std::printf("  %-44s no samples\n", what);
      return;
    }
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    std::printf("  %-44s median %7.1f ms  p90 %7.1f ms  max %7.1f ms  (n=%zu)\n", what,
                v[v.size() / 2], v[v.size() * 9 / 10], v.back(), v.size());
  }
};

// Resident memory of a process, in MB (0 when unknown).
double ResidentMb(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
  }
  return 0;
}

// Time from `start` until the window shows the colour.
double UntilShows(CentreProbe& probe, unsigned long colour, Clock::time_point start) {
  if (!PumpUntil([&] { return Looks(probe.Read(), colour); }, 10s)) return -1;
  return Ms(Clock::now() - start);
}

// Switches between the red and the blue 10 s clip `switches` times with `open`, timing each
// request to the new clip's first picture; the very first file is reported on its own (it
// starts the video output).
void MeasureSwitches(CentreProbe& probe, int switches,
                     const std::function<void(const char* clip)>& open) {
  Summary first;
  Summary switchTimes;
  for (int i = 0; i <= switches; ++i) {
    const bool red = i % 2 == 0;
    const auto start = Clock::now();
    open(red ? "red-10s.mp4" : "blue-10s.mp4");
    const double ms = UntilShows(probe, red ? kRed : kBlue, start);
    (i == 0 ? first : switchTimes).values.push_back(ms);
    PumpFor(300ms);
  }
  first.Print("first file -> first picture");
  switchTimes.Print("switch request -> first picture");
}

// Watches a chain of clips alternating red and blue: for each change of clip, the time the
// screen showed neither colour.
struct ChainWatch {
  Summary black;
  unsigned long last = 0;  // the colour shown last (0: none yet)
  Clock::time_point lastSeen;
  int changes = 0;

  void Sample(unsigned long rgb) {
    const auto now = Clock::now();
    const unsigned long colour = Looks(rgb, kRed) ? kRed : Looks(rgb, kBlue) ? kBlue : 0;
    if (colour == 0) return;
    if (last != 0 && colour != last) {
      ++changes;
      // Samples come about every millisecond: anything longer than two was not a clip.
      const double gap = Ms(now - lastSeen);
      black.values.push_back(gap > 2.5 ? gap : 0.0);
    }
    last = colour;
    lastSeen = now;
  }
};

class NotifyWindow : public fw::CWnd {
 public:
  std::function<void()> onEnd;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLAYER_NOTIFY && wParam == PN_END_OF_MEDIA && onEnd) onEnd();
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The first picture of a player made just now: its first file opened at once after
// SetHWND, or `settle` later.
double FirstPicture(fw::CWnd& window, fw::CWnd& video, CentreProbe& probe, Clock::duration settle) {
  CAVPlayer player;
  const auto made = Clock::now();
  player.Init();
  player.SetHWND(video.GetSafeHwnd(), window.GetSafeHwnd());
  player.Volume(0);
  PumpFor(settle);
  const auto start = settle > Clock::duration::zero() ? Clock::now() : made;
  player.OpenFile(WideClip("red-10s.mp4").c_str(), 1);
  const double ms = UntilShows(probe, kRed, start);
  player.Stop();
  return ms;
}

// Cued switches between the red and the blue clip: each next clip is cued, given `ready`
// to get ready, then opened; the time to its first picture, and the time the screen showed
// neither clip meanwhile (sampled about every millisecond).
void MeasureCuedSwitches(CAVPlayer& player, CentreProbe& probe, int switches,
                         Clock::duration ready) {
  Summary switchTimes;
  Summary black;
  for (int i = 0; i <= switches; ++i) {
    const bool red = i % 2 == 0;
    const std::wstring clip = WideClip(red ? "red-10s.mp4" : "blue-10s.mp4");
    const unsigned long colour = red ? kRed : kBlue;
    player.Cue({clip, WideClip("blue-1s.mp4")});
    PumpFor(ready);
    const auto start = Clock::now();
    player.OpenFile(clip.c_str(), 1);
    double neither = 0;
    auto last = start;
    bool lastNeither = false;
    const bool shown = PumpUntil(
        [&] {
          const unsigned long rgb = probe.Read();
          const auto now = Clock::now();
          if (lastNeither) neither += Ms(now - last);
          lastNeither = !Looks(rgb, kRed) && !Looks(rgb, kBlue);
          last = now;
          return Looks(rgb, colour);
        },
        10s);
    if (i > 0) {
      switchTimes.values.push_back(shown ? Ms(Clock::now() - start) : -1);
      black.values.push_back(neither);
    }
    PumpFor(300ms);
  }
  switchTimes.Print("cued switch -> first picture");
  black.Print("cued switch: neither clip on screen");
}

void OurPlayer(fw::CWnd& window, fw::CWnd& video, int switches, int chained) {
  CentreProbe probe(fw::GetNativeWindowId(video.GetSafeHwnd()));
  std::printf("our player (libmpv, vo gpu falling back to x11):\n");
  Summary atOnce;
  Summary settled;
  for (int i = 0; i < 3; ++i) {
    atOnce.values.push_back(FirstPicture(window, video, probe, Clock::duration::zero()));
    settled.values.push_back(FirstPicture(window, video, probe, 1s));
  }
  atOnce.Print("player made -> first picture of its first file");
  settled.Print("1 s after SetHWND: open -> first picture");

  const double residentBefore = ResidentMb("self");
  CAVPlayer player;
  player.Init();
  player.SetHWND(video.GetSafeHwnd(), window.GetSafeHwnd());
  player.Volume(0);
  PumpFor(1s);
  std::printf(" next clip cued 500 ms before:\n");
  MeasureCuedSwitches(player, probe, switches, 500ms);
  std::printf(" next clip cued 150 ms before:\n");
  MeasureCuedSwitches(player, probe, switches, 150ms);
  std::printf(" next clip cued just before:\n");
  MeasureCuedSwitches(player, probe, switches, 0ms);

  // A ring of one clip: the same file cued and opened again at each end.
  for (int i = 0; i < 10; ++i) {
    player.Cue({WideClip("red-1s.mp4"), WideClip("blue-10s.mp4")});
    PumpFor(300ms);
    player.OpenFile(WideClip("red-1s.mp4").c_str(), 1);
    PumpFor(700ms);
  }
  std::printf("  %-44s %7.1f MB (this process: %.1f MB before the player)\n",
              "resident, ring of one cued clip", ResidentMb("self"), residentBefore);

  std::printf(" nothing cued:\n");
  player.Cue({});
  player.Stop();
  PumpFor(300ms);
  MeasureSwitches(probe, switches,
                  [&](const char* clip) { player.OpenFile(WideClip(clip).c_str(), 1); });

  // Stop ends the video output; the next file starts it again.
  Summary afterStop;
  for (int i = 0; i < 3; ++i) {
    player.Stop();
    PumpFor(300ms);
    const bool red = i % 2 == 0;
    const auto start = Clock::now();
    player.OpenFile(WideClip(red ? "red-10s.mp4" : "blue-10s.mp4").c_str(), 1);
    afterStop.values.push_back(UntilShows(probe, red ? kRed : kBlue, start));
  }
  afterStop.Print("after Stop: open -> first picture");

  ChainWatch watch;
  Summary endToPicture;
  int opened = 0;
  Clock::time_point endAt;
  bool waitingForPicture = false;
  auto openNext = [&] {
    player.OpenFile(WideClip(opened % 2 == 0 ? "red-1s.mp4" : "blue-1s.mp4").c_str(), 1);
    ++opened;
  };
  static_cast<NotifyWindow&>(window).onEnd = [&] {
    endAt = Clock::now();
    waitingForPicture = true;
    if (opened < chained) openNext();
  };
  openNext();
  PumpUntil(
      [&] {
        const unsigned long rgb = probe.Read();
        const int before = watch.changes;
        watch.Sample(rgb);
        if (waitingForPicture && watch.changes > before) {
          endToPicture.values.push_back(Ms(Clock::now() - endAt));
          waitingForPicture = false;
        }
        return watch.changes >= chained - 1;
      },
      60s);
  static_cast<NotifyWindow&>(window).onEnd = nullptr;
  watch.black.Print("clip -> clip: neither clip on screen");
  endToPicture.Print("clip -> clip: end notification -> next picture");
  player.Stop();
}

void MpvCommandLine(fw::CWnd& video, int switches, int chained) {
  const unsigned long xid = fw::GetNativeWindowId(video.GetSafeHwnd());
  CentreProbe probe(xid);
  bench::MpvCli mpv(xid);
  std::printf("mpv command-line player (vo x11, IPC loadfile):\n");
  if (!mpv.ok()) {
    std::printf("  not available (%s)\n", ORV_MPV_PLAYER);
    return;
  }
  MeasureSwitches(probe, switches, [&](const char* clip) { mpv.LoadFile(Clip(clip), "replace"); });
  for (int i = 0; i < 10; ++i) {
    mpv.LoadFile(Clip("red-1s.mp4"), "replace");
    PumpFor(1s);
  }
  std::printf("  %-44s %7.1f MB\n", "resident, ring of one clip",
              ResidentMb(std::to_string(mpv.pid())));

  ChainWatch watch;
  for (int i = 0; i < chained; ++i) {
    mpv.LoadFile(Clip(i % 2 == 0 ? "red-1s.mp4" : "blue-1s.mp4"), i == 0 ? "replace" : "append");
  }
  PumpUntil(
      [&] {
        watch.Sample(probe.Read());
        return watch.changes >= chained - 1;
      },
      60s);
  watch.black.Print("clip -> clip (playlist): neither clip on screen");
}

}  // namespace

int main(int argc, char** argv) {
  const int switches = argc > 1 ? std::atoi(argv[1]) : 20;
  const int chained = argc > 2 ? std::atoi(argv[2]) : 10;
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "needs an X display ($DISPLAY, below :10)\n");
    return 1;
  }
  NotifyWindow window;
  window.Create(nullptr, L"SwitchBench", WS_POPUP | WS_VISIBLE, RECT{0, 0, 640, 360}, nullptr, 0);
  fw::CWnd video;
  video.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 360}, &window, 30000);
  PumpFor(200ms);
  std::printf("clips 1280x720 H.264 in a 640x360 window, %d switches, %d chained clips\n", switches,
              chained);
  OurPlayer(window, video, switches, chained);
  MpvCommandLine(video, switches, chained);
  return 0;
}
