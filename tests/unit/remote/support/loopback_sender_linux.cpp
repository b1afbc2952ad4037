// Linux implementation of the loopback datagram sender: BSD sockets.
#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "loopback_sender.h"

namespace remote::testing {

// A failed socket() leaves a negative handle_, which the destructor, Receive and SendTo check
// before using it. SOCK_CLOEXEC keeps the descriptor from passing into a program started by exec.
LoopbackSender::LoopbackSender() : handle_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  const int on = 1;
  // Without SO_BROADCAST, Linux refuses a sendto to a broadcast address such as 127.255.255.255.
  if (handle_ >= 0) ::setsockopt(static_cast<int>(handle_), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
}

LoopbackSender::~LoopbackSender() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool LoopbackSender::Send(std::uint16_t port, std::string_view bytes) {
  return SendTo(INADDR_LOOPBACK, port, bytes);
}

std::optional<std::string> LoopbackSender::Receive(int timeoutMs) {
  if (handle_ < 0) return std::nullopt;
  pollfd ready{static_cast<int>(handle_), POLLIN, 0};
  // poll gives 0 on timeout and -1 on error, and both end as nullopt; a timeout of 0 only looks at
  // what has already arrived.
  if (::poll(&ready, 1, timeoutMs) != 1) return std::nullopt;
  char buffer[2048];
  const ssize_t n = ::recv(static_cast<int>(handle_), buffer, sizeof buffer, 0);
  if (n < 0) return std::nullopt;
  // An empty datagram has n == 0 and comes back as an empty string, distinct from nullopt.
  return std::string(buffer, static_cast<std::size_t>(n));
}

bool LoopbackSender::SendTo(std::uint32_t address, std::uint16_t port, std::string_view bytes) {
  if (handle_ < 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address);
  const ssize_t sent = ::sendto(static_cast<int>(handle_), bytes.data(), bytes.size(), 0,
                                reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return sent == static_cast<ssize_t>(bytes.size());
}

}  // namespace remote::testing
