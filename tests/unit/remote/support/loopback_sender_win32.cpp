// Windows implementation of the loopback datagram sender: Winsock 2 (holds its own start
// of the socket library).
#include <winsock2.h>

#include "loopback_sender.h"

namespace remote::testing {

LoopbackSender::LoopbackSender() {
  WSADATA data{};
  // Winsock counts its starts per process, so a successful one here must be matched by one
  // WSACleanup, whatever others in the process hold.
  if (::WSAStartup(MAKEWORD(2, 0), &data) != 0) return;
  const SOCKET sock = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  // handle_ has not been assigned yet and the destructor skips its cleanup at -1, so the start is
  // given back here.
  if (sock == INVALID_SOCKET) {
    ::WSACleanup();
    return;
  }
  const BOOL on = TRUE;
  ::setsockopt(sock, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  handle_ = static_cast<std::intptr_t>(sock);
}

LoopbackSender::~LoopbackSender() {
  if (handle_ == -1) return;
  ::closesocket(static_cast<SOCKET>(handle_));
  ::WSACleanup();
}

bool LoopbackSender::Send(std::uint16_t port, std::string_view bytes) {
  return SendTo(INADDR_LOOPBACK, port, bytes);
}

std::optional<std::string> LoopbackSender::Receive(int timeoutMs) {
  if (handle_ == -1) return std::nullopt;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(static_cast<SOCKET>(handle_), &readable);
  // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us, and 0 makes
  // select return at once.
  timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  // Winsock ignores the first argument of select, so 0 does here.
  if (::select(0, &readable, nullptr, nullptr, &wait) != 1) return std::nullopt;
  char buffer[2048];
  const int n = ::recv(static_cast<SOCKET>(handle_), buffer, sizeof buffer, 0);
  // A datagram longer than the 2048 bytes makes recv fail on Winsock, so it yields nullopt; an
  // empty one gives n == 0 and an empty string.
  if (n == SOCKET_ERROR) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(n));
}

bool LoopbackSender::SendTo(std::uint32_t address, std::uint16_t port, std::string_view bytes) {
  if (handle_ == -1) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address);
  const int sent =
      ::sendto(static_cast<SOCKET>(handle_), bytes.data(), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return sent == static_cast<int>(bytes.size());
}

}  // namespace remote::testing
