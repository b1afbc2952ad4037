// Memory of the player while it plays one clip and over many switches, beside the mpv
// command-line player in the same window:
//  - one clip: a player plays one 720p clip, then the two others are cued (the whole pool)
//    -> resident size each time, what each cued clip adds, and then mpv on the same clip;
//  - switches: a ring of three 720p clips, each next one cued and opened every `interval`
//    (the old clip's core lets its file go with a stop and takes the next cue) -> resident
//    size every 100 switches, and its growth from the 100th to the last.
// Resident sizes are the whole process's (GTK and all), with the size before the player
// beside; the heap line tells memory in use from memory the allocator keeps.
//
//   playback_memory_bench [switches = 1000] [interval ms = 250]     (needs $DISPLAY < :10)
//   ORV_BENCH_CLIPS=<folder with red-10s.mp4, blue-10s.mp4, green-10s.mp4> to use other clips
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtk/gtk.h>
#include <malloc.h>

#include "framework/native_window.h"
#include "framework/wnd.h"
#include "mpv_cli.h"
#include "playback/av_player.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char* const kRing[] = {"red-10s.mp4", "blue-10s.mp4", "green-10s.mp4"};

// The clips' folder: the bench's own, or another given in ORV_BENCH_CLIPS holding clips of
// the same names (say, real footage at a high bit rate).
std::string Clip(const char* name) {
  const char* folder = std::getenv("ORV_BENCH_CLIPS");
  return std::string(folder != nullptr ? folder : ORV_BENCH_CLIP_DIR) + "/" + name;
}
std::wstring WideClip(const char* name) {
  const std::string path = Clip(name);
  return std::wstring(path.begin(), path.end());  // the build folder's path is ASCII
}

void Pump() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  std::this_thread::sleep_for(1ms);
}

void PumpFor(Clock::duration duration) {
  const auto end = Clock::now() + duration;
  while (Clock::now() < end) Pump();
}

// Resident memory of a process in MB: all of it, and its anonymous and shared parts.
struct Resident {
  double total = 0;
  double anonymous = 0;
  double shared = 0;
};

Resident ResidentOf(const std::string& pid) {
  std::ifstream rollup("/proc/" + pid + "/smaps_rollup");
  Resident r;
  std::string line;
  while (std::getline(rollup, line)) {
    std::istringstream fields(line);
    std::string key;
    double kb = 0;
    fields >> key >> kb;
    if (key == "Rss:") r.total = kb / 1024.0;
    if (key == "Anonymous:") r.anonymous = kb / 1024.0;
    if (key == "Shared_Clean:" || key == "Shared_Dirty:") r.shared += kb / 1024.0;
  }
  return r;
}

void PrintResident(const char* what, const Resident& r) {
  std::printf("  %-40s %7.1f MB  (anonymous %6.1f, shared %5.1f)\n", what, r.total, r.anonymous,
              r.shared);
  std::fflush(stdout);
}

// This process's heap as the allocator sees it: what is allocated, and what it keeps free
// without giving it back (resident unless trimmed or never touched).
void PrintHeap() {
  const struct mallinfo2 heap = mallinfo2();
  constexpr double kMb = 1024.0 * 1024.0;
  std::printf("  %-40s %7.1f MB  (of it mapped alone %5.1f; kept free %6.1f)\n", "  heap in use",
              static_cast<double>(heap.uordblks + heap.hblkhd) / kMb,
              static_cast<double>(heap.hblkhd) / kMb, static_cast<double>(heap.fordblks) / kMb);
  std::fflush(stdout);
}

void Switches(fw::CWnd& window, fw::CWnd& video, int switches, Clock::duration interval) {
  std::printf("our player, ring of 3 cued clips, a switch every %lld ms:\n",
              static_cast<long long>(interval / 1ms));
  PrintResident("before the player", ResidentOf("self"));
  CAVPlayer player;
  player.Init();
  player.SetHWND(video.GetSafeHwnd(), window.GetSafeHwnd());
  player.Volume(0);
  PumpFor(1s);
  Resident at100;
  Resident last;
  const auto start = Clock::now();
  Clock::time_point at100Time;
  for (int i = 0; i < switches; ++i) {
    player.OpenFile(WideClip(kRing[i % 3]).c_str(), 1);
    player.Cue({WideClip(kRing[(i + 1) % 3]), WideClip(kRing[(i + 2) % 3])});
    PumpFor(interval);
    const int done = i + 1;
    if (done % 100 == 0 || done == 10) {
      last = ResidentOf("self");
      const std::string label = "after " + std::to_string(done) + " switches";
      PrintResident(label.c_str(), last);
      PrintHeap();
      if (done == 100) {
        at100 = last;
        at100Time = Clock::now();
      }
    }
  }
  if (switches > 100) {
    const double hours = std::chrono::duration<double>(Clock::now() - at100Time).count() / 3600;
    std::printf("  growth from 100 to %d switches: %+.1f MB (%+.3f MB per switch, %+.0f MB/h)\n",
                switches, last.total - at100.total, (last.total - at100.total) / (switches - 100),
                (last.total - at100.total) / hours);
  }
  std::printf("  elapsed %.0f s\n", std::chrono::duration<double>(Clock::now() - start).count());
  player.Stop();
  player.Close();
}

void OneClip(fw::CWnd& window, fw::CWnd& video) {
  std::printf("one 720p clip playing (3 s in), then two more cued (3 s later):\n");
  const Resident before = ResidentOf("self");
  PrintResident("this process before the player", before);
  {
    CAVPlayer player;
    player.Init();
    player.SetHWND(video.GetSafeHwnd(), window.GetSafeHwnd());
    player.Volume(0);
    PumpFor(500ms);
    player.OpenFile(WideClip(kRing[0]).c_str(), 1);
    PumpFor(3s);
    const Resident alone = ResidentOf("self");
    PrintResident("our player, one core", alone);
    PrintHeap();
    player.Cue({WideClip(kRing[1]), WideClip(kRing[2])});
    PumpFor(3s);
    const Resident pool = ResidentOf("self");
    PrintResident("our player, 2 more clips cued", pool);
    PrintHeap();
    std::printf("  %-40s %7.1f MB  (the pool: %.1f MB over the process before it)\n",
                "each cued clip", (pool.total - alone.total) / 2, pool.total - before.total);
    player.Stop();
    player.Close();
  }
  PumpFor(500ms);
  bench::MpvCli mpv(static_cast<unsigned long>(fw::GetNativeWindowId(video.GetSafeHwnd())));
  if (!mpv.ok()) {
    std::printf("  mpv command line not available (%s)\n", ORV_MPV_PLAYER);
    return;
  }
  mpv.LoadFile(Clip(kRing[0]), "replace");
  PumpFor(3s);
  PrintResident("mpv command line", ResidentOf(std::to_string(mpv.pid())));
}

}  // namespace

int main(int argc, char** argv) {
  const int switches = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int intervalMs = argc > 2 ? std::atoi(argv[2]) : 250;
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "needs an X display ($DISPLAY, below :10)\n");
    return 1;
  }
  fw::CWnd window;
  window.Create(nullptr, L"MemoryBench", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1280, 720}, nullptr, 0);
  fw::CWnd video;
  video.Create(nullptr, L"PlayCtrl", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1280, 720}, &window, 30000);
  PumpFor(200ms);
  std::printf("clips 1280x720 H.264 25 fps in a 1280x720 window\n");
  OneClip(window, video);
  if (switches > 0) Switches(window, video, switches, std::chrono::milliseconds(intervalMs));
  return 0;
}
