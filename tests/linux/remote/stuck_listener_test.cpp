// A listener that outlives the shutdown's wait (stuck in a send the UI thread does not
// handle) cannot be ended from outside on Linux. It keeps its socket: the descriptor stays
// open, so its number cannot go to the next file the process opens while the listener may
// still use it, until the listener ends and closes it itself.
#include <chrono>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "framework/null/null_backend.h"
#include "remote/udp_control.h"
#include "remote/udp_socket.h"
#include "support/blocking_window.h"
#include "support/loopback_sender.h"

namespace {

using namespace std::chrono_literals;

bool PortFree(std::uint16_t port) { return remote::UdpSocket::Bind(port).IsOpen(); }

// The playback window's UI thread, which the window holds in its first command until Free.
class StuckUi {
 public:
  explicit StuckUi(remote::testing::BlockingWindow& window)
      : window_(window), thread_([&window] {
          fw::null::BindUiThread();
          fw::null::PumpUntil([&window] { return window.Released(); }, 60s);
        }) {}
  ~StuckUi() { Free(); }
  void Free() {
    window_.Release();
    if (thread_.joinable()) thread_.join();
  }

 private:
  remote::testing::BlockingWindow& window_;
  std::thread thread_;
};

TEST(StuckListener, KeepsItsSocketUntilItEndsAndThenClosesIt) {
  fw::null::Reset();
  SetRemoteAllowList({});
  ASSERT_TRUE(InitUdpSocket(0));
  const std::uint16_t port = g_udpControl.sock.LocalPort();
  ASSERT_TRUE(StartUdpThread());
  remote::testing::BlockingWindow blocking;
  ASSERT_TRUE(blocking.Create(nullptr, L"stuck", 0, RECT{}, nullptr, 0));
  g_udpControl.hTargetWnd = blocking.GetSafeHwnd();
  StuckUi ui(blocking);
  remote::testing::LoopbackSender sender;
  ASSERT_TRUE(sender.Send(port, "play"));
  ASSERT_TRUE(blocking.WaitUntilEntered(10s));

  StopUdpControl(0ms, 0ms);  // no pause, no wait: the listener is given up at once
  EXPECT_EQ(g_udpControl.hThread, nullptr);
  EXPECT_TRUE(g_udpControl.sock.IsOpen());
  EXPECT_FALSE(PortFree(port)) << "the listener's socket was closed under it";
  EXPECT_FALSE(InitUdpSocket(0)) << "a new set-up would replace the listener's socket";

  ui.Free();
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!PortFree(port) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(PortFree(port)) << "the listener did not close its socket when it ended";
}

}  // namespace
