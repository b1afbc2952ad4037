// Linux implementation of the remote-control UDP socket: BSD sockets.
#include <cerrno>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "remote/udp_socket.h"

namespace remote {
namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

bool IsTransient(int error) {
  switch (error) {
    case EINTR:
    case EAGAIN:        // also EWOULDBLOCK on Linux
    case ECONNREFUSED:  // an ICMP port-unreachable reported on the socket
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENOMEM:
    case ENOBUFS:
      return true;
    default:
      return false;
  }
}

}  // namespace

SocketLibraryStart StartSocketLibrary() { return {true, kSocketLibraryVersion}; }

void ReleaseSocketLibrary() {}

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
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd < 0) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return {};
  }
  return UdpSocket(fd);
}

std::uint16_t UdpSocket::LocalPort() const {
  if (!IsOpen()) return 0;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(Fd(handle_), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

ReceiveResult UdpSocket::Receive(std::span<char> buffer) {
  if (!IsOpen() || shut_) return {};
  sockaddr_in sender{};
  socklen_t senderLength = sizeof sender;
  // MSG_TRUNC makes the call return the datagram's real length, so an oversized one is
  // recognised (its excess bytes are discarded by the kernel either way).
  const ssize_t n = ::recvfrom(Fd(handle_), buffer.data(), buffer.size(), MSG_TRUNC,
                               reinterpret_cast<sockaddr*>(&sender), &senderLength);
  if (n < 0) {
    const int error = errno;
    if (shut_ || !IsTransient(error)) return {};
    return {0, ReceiveStatus::kTransientError};
  }
  // A shut-down socket wakes its reader with 0 bytes and no sender; an empty datagram
  // has a sender.
  if (shut_ || (n == 0 && senderLength == 0)) return {};
  const auto length = static_cast<std::size_t>(n);
  if (length > buffer.size()) return {0, ReceiveStatus::kOversized};
  return {length, ReceiveStatus::kOk, {ntohl(sender.sin_addr.s_addr), ntohs(sender.sin_port)}};
}

bool UdpSocket::SendTo(std::span<const char> bytes, const Endpoint& to) {
  if (!IsOpen() || shut_) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(to.port);
  address.sin_addr.s_addr = htonl(to.address);
  const ssize_t n = ::sendto(Fd(handle_), bytes.data(), bytes.size(), MSG_DONTWAIT,
                             reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return n >= 0 && static_cast<std::size_t>(n) == bytes.size();
}

bool UdpSocket::AllowBroadcast() {
  const int on = 1;
  return IsOpen() && ::setsockopt(Fd(handle_), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
}

bool UdpSocket::WaitReadable(std::chrono::milliseconds timeout) {
  if (!IsOpen() || shut_) return false;
  pollfd entry{Fd(handle_), POLLIN, 0};
  return ::poll(&entry, 1, static_cast<int>(timeout.count())) == 1;
}

void UdpSocket::Shutdown() {
  // shutdown() on an unconnected UDP socket reports ENOTCONN but still wakes a blocked
  // recvfrom, which then returns 0 with no sender.
  if (IsOpen() && !shut_.exchange(true)) ::shutdown(Fd(handle_), SHUT_RDWR);
}

void UdpSocket::Close() {
  if (!IsOpen()) return;
  Shutdown();
  ::close(Fd(std::exchange(handle_, kNoHandle)));
  shut_ = false;
}

}  // namespace remote
