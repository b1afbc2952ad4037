// Linux implementation of the loopback datagram sender: BSD sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "loopback_sender.h"

namespace remote::testing {

LoopbackSender::LoopbackSender() : handle_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}

LoopbackSender::~LoopbackSender() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool LoopbackSender::Send(std::uint16_t port, std::string_view bytes) {
  if (handle_ < 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const ssize_t sent = ::sendto(static_cast<int>(handle_), bytes.data(), bytes.size(), 0,
                                reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return sent == static_cast<ssize_t>(bytes.size());
}

}  // namespace remote::testing
