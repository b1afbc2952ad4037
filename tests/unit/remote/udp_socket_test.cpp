/*
 * Checks remote::UdpSocket with real datagrams on the loopback interface. The fixture starts the
 * socket library before a test body and releases it afterwards, so sockets are opened and dropped
 * within that span. The tests bind to port 0, let the system pick a free port and read it back
 * with LocalPort, which keeps them clear of ports already in use. They cover datagram sizes, a
 * port that is taken, and a shutdown coming from another thread.
 */
#include "remote/udp_socket.h"

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "support/loopback_sender.h"

namespace {

using remote::ReceiveStatus;
using remote::UdpSocket;

class UdpSocketTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(remote::StartSocketLibrary().started); }
  void TearDown() override { remote::ReleaseSocketLibrary(); }

  remote::testing::LoopbackSender sender_;
};

TEST_F(UdpSocketTest, ReceivesWholeDatagramsAndDropsOversizedOnes) {
  UdpSocket bound = UdpSocket::Bind(0);
  ASSERT_TRUE(bound.IsOpen());
  UdpSocket socket = std::move(bound);  // the owner moves; the socket stays bound
  EXPECT_FALSE(bound.IsOpen());
  const std::uint16_t port = socket.LocalPort();
  ASSERT_NE(port, 0);

  struct Case {
    std::string datagram;
    ReceiveStatus status;
    std::size_t bytes;
  };
  // With the 100-byte buffer below, 100 bytes arrive whole, while 101 give kOversized and a count
  // of 0.
  const Case cases[] = {
      {"play|3", ReceiveStatus::kOk, 6},
      {"", ReceiveStatus::kOk, 0},
      {std::string(150, 'x'), ReceiveStatus::kOversized, 0},
      {std::string(100, 'y'), ReceiveStatus::kOk, 100},
      {std::string(101, 'z'), ReceiveStatus::kOversized, 0},
      {"stop", ReceiveStatus::kOk, 4},
  };
  // The whole batch is queued before the first Receive, so an oversized datagram that was not
  // consumed completely would shift the results after it.
  for (const Case& c : cases) ASSERT_TRUE(sender_.Send(port, c.datagram));
  for (const Case& c : cases) {
    std::array<char, 100> buffer{};
    const remote::ReceiveResult result = socket.Receive(buffer);
    EXPECT_EQ(result.status, c.status) << c.datagram.size() << " bytes";
    EXPECT_EQ(result.bytes, c.bytes) << c.datagram.size() << " bytes";
    if (result.status == ReceiveStatus::kOk) {
      EXPECT_EQ(std::string_view(buffer.data(), result.bytes), c.datagram.substr(0, result.bytes));
    }
  }
}

TEST_F(UdpSocketTest, PortInUseCannotBeBoundTwice) {
  UdpSocket first = UdpSocket::Bind(0);
  ASSERT_TRUE(first.IsOpen());
  UdpSocket second = UdpSocket::Bind(first.LocalPort());
  EXPECT_FALSE(second.IsOpen());
  // A socket that failed to bind reports port 0.
  EXPECT_EQ(second.LocalPort(), 0);
}

// Shutdown from another thread ends a blocked Receive; the port is free after Close.
TEST_F(UdpSocketTest, ShutdownWakesPendingReceiveAndCloseFreesThePort) {
  UdpSocket socket = UdpSocket::Bind(0);
  ASSERT_TRUE(socket.IsOpen());
  const std::uint16_t port = socket.LocalPort();

  std::atomic<bool> receiving{false};
  auto pending = std::async(std::launch::async, [&] {
    std::array<char, 100> buffer{};
    receiving = true;
    return socket.Receive(buffer).status;
  });
  while (!receiving) std::this_thread::yield();
  // Give the receive time to block in the system call (it returns kClosed either way).
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  socket.Shutdown();
  if (pending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "Shutdown did not wake the pending receive";
    // pending.get() below blocks until the thread returns, so without this datagram a failed
    // wake-up would hang the test instead of failing it.
    sender_.Send(port, "wake");  // let the thread end so the test can
  }
  EXPECT_EQ(pending.get(), ReceiveStatus::kClosed);

  std::array<char, 100> buffer{};
  // The shutdown is lasting: a Receive begun after it also returns kClosed instead of blocking.
  EXPECT_EQ(socket.Receive(buffer).status, ReceiveStatus::kClosed);
  socket.Close();
  EXPECT_FALSE(socket.IsOpen());
  EXPECT_TRUE(UdpSocket::Bind(port).IsOpen());
}

}  // namespace
