// Remote-control latency: datagrams sent over loopback at a steady rate, each timed from
// the send to the moment the target window's handler runs on the UI thread (the null
// backend's loop, pumped here). Reports how many were handled, the median and p99 latency.
//
//   remote_udp_latency_bench [rate per second = 1000] [seconds = 10]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/null/null_backend.h"
#include "framework/wnd.h"
#include "remote/remote_command.h"
#include "remote/udp_control.h"
#include "support/loopback_sender.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// Send times by sequence number, written by the sender, read on the UI thread.
struct Timeline {
  // The array never grows, so neither thread can see it move while the other uses it.
  explicit Timeline(std::size_t count)
      : sentNs(std::make_unique<std::atomic<long long>[]>(count)), size(count) {}
  std::unique_ptr<std::atomic<long long>[]> sentNs;
  std::size_t size;
};

// WindowProc runs inside PumpUntil on the main thread, as do the checks that read these fields, so
// the results need no lock. Only the send times cross threads, hence the atomics there.
class TimingWindow : public fw::CWnd {
 public:
  explicit TimingWindow(const Timeline& timeline) : timeline_(timeline) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_REMOTE_COMMAND) return fw::CWnd::WindowProc(message, wParam, lParam);
    // The clock is read first, so the bookkeeping below is not counted as latency.
    const long long handledNs = NowNs();
    const auto sequence = static_cast<std::size_t>(lParam);
    // A negative lParam becomes a huge size_t and fails the bound check too.
    if (wParam == RC_PLAY && sequence < timeline_.size) {
      latenciesNs.push_back(handledNs - timeline_.sentNs[sequence].load());
      // Counts breaks in the sequence: arrivals 0, 1, 3, 2, 4 give three, at 3, 2 and 4.
      if (sequence != expectedNext) ++outOfOrder;
      expectedNext = sequence + 1;
    }
    return 0;
  }
  std::vector<long long> latenciesNs;
  std::size_t expectedNext = 0;
  int outOfOrder = 0;

 private:
  const Timeline& timeline_;
};

// Expects ascending order. The index is rounded down: with 10000 samples, 0.99 * 9999 picks index
// 9899. The empty check also keeps size() - 1 from wrapping.
double PercentileUs(std::vector<long long> sorted, double fraction) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return static_cast<double>(sorted[index]) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int rate = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  // atoi turns text that is not a number into 0, so that ends here as well.
  if (rate <= 0 || seconds <= 0) {
    std::fprintf(stderr, "usage: remote_udp_latency_bench [rate per second] [seconds]\n");
    return 2;
  }
  const auto count = static_cast<std::size_t>(rate) * static_cast<std::size_t>(seconds);

  fw::null::Reset();
  Timeline timeline(count);
  TimingWindow window(timeline);
  if (!window.Create(nullptr, L"playback", 0, RECT{}, nullptr, 0)) return 1;
  // Port 0 lets the system pick a free port; the sender needs the real one, read back below.
  if (!InitUdpSocket(0) || !StartUdpThread()) {
    std::fprintf(stderr, "could not start the listener\n");
    return 1;
  }
  g_udpControl.hTargetWnd = window.GetSafeHwnd();
  const std::uint16_t port = g_udpControl.sock.LocalPort();

  std::atomic<bool> senderDone{false};
  std::atomic<std::size_t> sendFailures{0};
  // Not atomic: the sender writes it, and it is read only after join().
  Clock::duration sendSpan{};
  std::thread sender([&] {
    remote::testing::LoopbackSender out;
    const auto period = std::chrono::nanoseconds(1'000'000'000LL / rate);
    const auto start = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
      // Each deadline is counted from the start, not from the previous send, so one late wake-up
      // does not slow the overall rate.
      std::this_thread::sleep_until(start + period * static_cast<long long>(i));
      const std::string datagram = "play|" + std::to_string(i);
      // Stored before the send, so the handler cannot run before its send time exists; the cost of
      // Send itself is part of the latency.
      timeline.sentNs[i] = NowNs();
      if (!out.Send(port, datagram)) ++sendFailures;
    }
    sendSpan = Clock::now() - start;
    senderDone = true;
  });

  // The UI thread: handle commands as they come; after the last send allow one second
  // for stragglers.
  Clock::time_point quietSince{};
  // Ends at once when everything has been handled; otherwise the limit of the send time plus 30 s
  // applies.
  fw::null::PumpUntil(
      [&] {
        if (window.latenciesNs.size() >= count) return true;
        if (!senderDone) return false;
        // The default time point means "not set yet". The second is started once, and later
        // arrivals do not extend it.
        if (quietSince == Clock::time_point{}) quietSince = Clock::now();
        return Clock::now() - quietSince > 1s;
      },
      std::chrono::seconds(seconds) + 30s);
  sender.join();

  g_udpControl.hTargetWnd = nullptr;
  fw::null::EndMessageLoop();
  StopUdpControl();

  std::vector<long long> sorted = window.latenciesNs;
  std::sort(sorted.begin(), sorted.end());
  const double spanS = std::chrono::duration<double>(sendSpan).count();
  std::printf("remote UDP -> UI thread latency (null backend loop, loopback)\n");
  std::printf("  sent      %zu datagrams in %.2f s (%.0f/s), %zu send failures\n", count, spanS,
              static_cast<double>(count) / spanS, sendFailures.load());
  std::printf("  handled   %zu (lost %zu, out of order %d)\n", sorted.size(), count - sorted.size(),
              window.outOfOrder);
  std::printf("  latency   median %.0f us, p99 %.0f us, max %.0f us\n", PercentileUs(sorted, 0.5),
              PercentileUs(sorted, 0.99), PercentileUs(sorted, 1.0));
  // Success means every datagram was handled; the latency figures do not affect the exit code.
  return sorted.size() == count ? 0 : 1;
}
