// Test and benchmark support: sends UDP datagrams to a port on 127.0.0.1, the way a
// central controller drives the listener.
#pragma once

#include <cstdint>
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

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace remote::testing
