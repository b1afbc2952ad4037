// A signal that interrupts the blocking receive (EINTR) is a transient error, not the end
// of the socket: the listener must go on receiving.
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include "remote/udp_socket.h"
#include "support/loopback_sender.h"

namespace {

using namespace std::chrono_literals;
using remote::ReceiveStatus;

void IgnoreSignal(int) {}

TEST(InterruptedReceive, IsTransientAndTheNextDatagramArrives) {
  struct sigaction action {};
  action.sa_handler = &IgnoreSignal;  // no SA_RESTART: recvfrom fails with EINTR
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

  remote::UdpSocket socket = remote::UdpSocket::Bind(0);
  ASSERT_TRUE(socket.IsOpen());
  std::promise<pthread_t> receiverId;
  auto first = std::async(std::launch::async, [&] {
    receiverId.set_value(::pthread_self());
    std::array<char, 100> buffer{};
    return socket.Receive(buffer).status;
  });
  const pthread_t receiver = receiverId.get_future().get();
  // A signal may land before the thread blocks; keep sending until the receive returns.
  for (int i = 0; i < 250 && first.wait_for(20ms) != std::future_status::ready; ++i)
    ::pthread_kill(receiver, SIGUSR1);
  ASSERT_EQ(first.wait_for(0s), std::future_status::ready);
  EXPECT_EQ(first.get(), ReceiveStatus::kTransientError);

  remote::testing::LoopbackSender sender;
  ASSERT_TRUE(sender.Send(socket.LocalPort(), "pause"));
  std::array<char, 100> buffer{};
  const remote::ReceiveResult next = socket.Receive(buffer);
  EXPECT_EQ(next.status, ReceiveStatus::kOk);
  EXPECT_EQ(std::string_view(buffer.data(), next.bytes), "pause");
  ::sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
