// Test and benchmark support: sends UDP datagrams to a port on 127.0.0.1, the way a
// central controller drives the listener.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace remote::testing {

class LoopbackSender {
 public:
  LoopbackSender();
  ~LoopbackSender();
  LoopbackSender(const LoopbackSender&) = delete;
  LoopbackSender& operator=(const LoopbackSender&) = delete;

  // One datagram holding exactly these bytes; true when the whole datagram was sent.
  bool Send(std::uint16_t port, std::string_view bytes);
  // The same to an IPv4 address in host byte order (a broadcast address too: the socket
  // may broadcast).
  bool SendTo(std::uint32_t address, std::uint16_t port, std::string_view bytes);
  // The next datagram that comes back to this socket, or nothing within the time-out.
  std::optional<std::string> Receive(int timeoutMs);

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace remote::testing
