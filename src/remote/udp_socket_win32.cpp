// Windows implementation of the remote-control UDP socket: Winsock 2.
#include <utility>

#include <winsock2.h>

#include "remote/udp_socket.h"

namespace remote {
namespace {

SOCKET Sock(std::intptr_t handle) { return static_cast<SOCKET>(handle); }

bool IsTransient(int error) {
  switch (error) {
    case WSAEINTR:
    case WSAEWOULDBLOCK:
    case WSAEINPROGRESS:
    case WSAECONNRESET:  // an ICMP port-unreachable reported on the UDP socket
    case WSAENETRESET:
    case WSAENOBUFS:
    case WSAETIMEDOUT:
      return true;
    default:
      return false;
  }
}

}  // namespace

SocketLibraryStart StartSocketLibrary() {
  WSADATA data{};
  const int result = ::WSAStartup(MAKEWORD(2, 0), &data);
  return {result == 0, data.wVersion};
}

void ReleaseSocketLibrary() { ::WSACleanup(); }

UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), shut_(other.shut_.exchange(false)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, kNoHandle);
    shut_ = other.shut_.exchange(false);
  }
  return *this;
}

UdpSocket::~UdpSocket() { Close(); }

UdpSocket UdpSocket::Bind(std::uint16_t port) {
  const SOCKET sock = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (sock == INVALID_SOCKET) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::closesocket(sock);
    return {};
  }
  return UdpSocket(static_cast<std::intptr_t>(sock));
}

std::uint16_t UdpSocket::LocalPort() const {
  if (!IsOpen() || shut_) return 0;
  sockaddr_in address{};
  int length = sizeof address;
  if (::getsockname(Sock(handle_), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

ReceiveResult UdpSocket::Receive(std::span<char> buffer) {
  if (!IsOpen() || shut_) return {};
  sockaddr_in sender{};
  int senderLength = sizeof sender;
  const int n = ::recvfrom(Sock(handle_), buffer.data(), static_cast<int>(buffer.size()), 0,
                           reinterpret_cast<sockaddr*>(&sender), &senderLength);
  if (n == SOCKET_ERROR) {
    const int error = ::WSAGetLastError();
    // Closing from another thread fails the pending receive (WSAEINTR, WSAEINVAL or
    // WSAENOTSOCK depending on timing): that is the end, whatever the code.
    if (shut_) return {};
    // The datagram did not fit; it has been consumed and the next one is unaffected.
    if (error == WSAEMSGSIZE) return {0, ReceiveStatus::kOversized};
    if (IsTransient(error)) return {0, ReceiveStatus::kTransientError};
    return {};
  }
  if (shut_) return {};
  return {static_cast<std::size_t>(n), ReceiveStatus::kOk,
          {ntohl(sender.sin_addr.s_addr), ntohs(sender.sin_port)}};
}

bool UdpSocket::SendTo(std::span<const char> bytes, const Endpoint& to) {
  if (!IsOpen() || shut_) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(to.port);
  address.sin_addr.s_addr = htonl(to.address);
  // A UDP send only waits for buffer room, which a 512-byte reply always finds.
  const int n = ::sendto(Sock(handle_), bytes.data(), static_cast<int>(bytes.size()), 0,
                         reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return n != SOCKET_ERROR && static_cast<std::size_t>(n) == bytes.size();
}

bool UdpSocket::AllowBroadcast() {
  const BOOL on = TRUE;
  return IsOpen() && ::setsockopt(Sock(handle_), SOL_SOCKET, SO_BROADCAST,
                                  reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

bool UdpSocket::WaitReadable(std::chrono::milliseconds timeout) {
  if (!IsOpen() || shut_) return false;
  WSAPOLLFD entry{Sock(handle_), POLLRDNORM, 0};
  return ::WSAPoll(&entry, 1, static_cast<INT>(timeout.count())) == 1;
}

void UdpSocket::Shutdown() {
  // Shutting a UDP socket down does not wake a blocked recvfrom on Windows; closing it does.
  // The handle value stays until Close, which then has nothing left to release.
  if (IsOpen() && !shut_.exchange(true)) {
    ::shutdown(Sock(handle_), SD_BOTH);
    ::closesocket(Sock(handle_));
  }
}

void UdpSocket::Close() {
  if (!IsOpen()) return;
  Shutdown();
  handle_ = kNoHandle;
  shut_ = false;
}

}  // namespace remote
