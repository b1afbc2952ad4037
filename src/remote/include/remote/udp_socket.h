// A bound IPv4 UDP socket for the remote-control listener: Winsock on Windows, BSD sockets
// on Linux (udp_socket_win32.cpp / udp_socket_linux.cpp).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace remote {

// Start-up of the platform's socket library. `version` is what the library reports
// (low byte major, high byte minor, so 2.0 is 0x0002); it may be 0 when the start failed.
struct SocketLibraryStart {
  bool started = false;
  std::uint16_t version = 0;
};
inline constexpr std::uint16_t kSocketLibraryVersion = 0x0002;

// Windows: WSAStartup asking for 2.0. Linux: nothing to start; always {true, 2.0}.
SocketLibraryStart StartSocketLibrary();
// Undoes one successful StartSocketLibrary.
void ReleaseSocketLibrary();

enum class ReceiveStatus {
  kOk,              // one datagram of `bytes` bytes is in the buffer
  kOversized,       // the datagram was larger than the buffer; it has been dropped
  kTransientError,  // nothing received this time (interrupted, ICMP error reported...); try again
  kClosed,          // the socket was shut down or closed: no datagram will ever come
};

// An IPv4 address and port, both in host byte order.
struct Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

struct ReceiveResult {
  std::size_t bytes = 0;
  ReceiveStatus status = ReceiveStatus::kClosed;
  Endpoint sender;  // who sent the datagram (kOk only)
};

// Move-only owner of one socket. Receive may block on one thread while another thread calls
// Shutdown; everything else (Bind, Close, moves) must not overlap a Receive.
class UdpSocket {
 public:
  constexpr UdpSocket() = default;
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  ~UdpSocket();

  // An IPv4 datagram socket bound to `port` on every local address (0: any free port),
  // without socket options. Not open on failure (port in use, no socket library...).
  static UdpSocket Bind(std::uint16_t port);

  bool IsOpen() const { return handle_ != kNoHandle; }
  // The port actually bound (useful after Bind(0)); 0 when not open.
  std::uint16_t LocalPort() const;

  // Blocks until one datagram arrives, then copies at most buffer.size() bytes of it.
  ReceiveResult Receive(std::span<char> buffer);

  // Sends one datagram to `to`; true when the system took all of it. Never blocks for long:
  // a reply that cannot be sent at once is dropped.
  bool SendTo(std::span<const char> bytes, const Endpoint& to);

  // Lets SendTo reach a broadcast address (a console asking a whole LAN for its kiosks).
  bool AllowBroadcast();

  // Waits until a datagram can be received, at most `timeout`; false when none came.
  bool WaitReadable(std::chrono::milliseconds timeout);

  // Shuts the socket down both ways so that a Receive blocked on another thread returns
  // kClosed, as does every later Receive. Windows also closes the socket here, because
  // only closing wakes a blocked receive there; Linux keeps the descriptor until Close so
  // its number cannot be reused while the receiving thread may still hold it.
  void Shutdown();

  // Releases the socket (shutting it down first if needed). Not open afterwards.
  void Close();

 private:
  // A SOCKET or a file descriptor, both fit; -1 is INVALID_SOCKET and "no descriptor".
  static constexpr std::intptr_t kNoHandle = -1;

  explicit UdpSocket(std::intptr_t handle) : handle_(handle) {}

  std::intptr_t handle_ = kNoHandle;
  std::atomic<bool> shut_{false};
};

}  // namespace remote
