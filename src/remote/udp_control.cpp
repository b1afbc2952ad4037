#include "remote/udp_control.h"

#include <array>
#include <chrono>
#include <thread>
#include <utility>

#include "framework/message_box.h"
#include "framework/messages.h"
#include "listener_thread.h"
#include "remote/remote_command.h"

constinit UdpControlState g_udpControl{};

namespace {

constexpr auto kStopPause = std::chrono::milliseconds(500);
constexpr unsigned kStopWaitMs = 5000;
constexpr unsigned kForcedExitCode = 1;

// Whether we hold one start of the socket library, so that it is released exactly once
// whatever order set-up and shutdown come in.
bool g_holdsSocketLibrary = false;

void ReleaseLibraryIfHeld() {
  if (std::exchange(g_holdsSocketLibrary, false)) remote::ReleaseSocketLibrary();
}

// Owns a thread handle taken out of g_udpControl.hThread until it is released.
class ListenerThreadOwner {
 public:
  explicit ListenerThreadOwner(UdpThreadHandle thread) : thread_(thread) {}
  ListenerThreadOwner(const ListenerThreadOwner&) = delete;
  ListenerThreadOwner& operator=(const ListenerThreadOwner&) = delete;
  ~ListenerThreadOwner() { remote::detail::ReleaseListenerThread(thread_); }

  void EndWithin(unsigned timeoutMs) {
    if (!remote::detail::WaitForListenerThread(thread_, timeoutMs))
      remote::detail::TerminateListenerThread(thread_, kForcedExitCode);
  }

 private:
  UdpThreadHandle thread_;
};

}  // namespace

bool InitUdpSocket() { return InitUdpSocket(kRemoteControlPort); }

bool InitUdpSocket(std::uint16_t port, SocketLibraryStarter startLibrary) {
  const remote::SocketLibraryStart library = startLibrary();
  if (!library.started) {
    if (library.version != remote::kSocketLibraryVersion)
      fw::ShowMessageBox(nullptr, L"Incorrect version of Winsock.dll found", L"Error", MB_OK);
    return false;  // a failed start holds nothing to release
  }
  ReleaseLibraryIfHeld();  // set-up twice keeps a single hold
  g_holdsSocketLibrary = true;

  g_udpControl.sock = remote::UdpSocket::Bind(port);
  if (!g_udpControl.sock.IsOpen()) {
    // Port in use or no socket: silent, no listener. The library is released now rather
    // than left held by a listener that will never exist.
    ReleaseLibraryIfHeld();
    return false;
  }
  g_udpControl.bReady = 1;
  return true;
}

bool StartUdpThread() {
  g_udpControl.bRunning = 0;
  if (g_udpControl.bReady == 0) return false;
  const UdpThreadHandle thread =
      remote::detail::CreateSuspendedListenerThread(&UdpThreadProc, &g_udpControl);
  if (thread == nullptr) return false;
  g_udpControl.bRunning = 1;
  // The handle is stored before the thread runs: a listener that ends at once must find
  // its own handle to release it.
  g_udpControl.hThread = thread;
  remote::detail::ResumeListenerThread(thread);
  return true;
}

unsigned UdpThreadProc(void* param) {
  auto& state = *static_cast<UdpControlState*>(param);
  while (state.bRunning != 0) {
    std::array<char, kRemoteDatagramMax> buffer{};
    const remote::ReceiveResult received = state.sock.Receive(buffer);
    // Only the shutdown ends the loop. An oversized datagram is dropped and a transient
    // error ignored: one bad datagram must not take remote control away for good.
    if (received.status == remote::ReceiveStatus::kClosed) break;
    if (received.status != remote::ReceiveStatus::kOk) continue;

    const ParsedCommand command = ParseRemoteCommand(buffer.data(), received.bytes);
    // Before the playback window exists the command is dropped.
    if (const HWND target = state.hTargetWnd; target != nullptr) {
      fw::SendMessageTo(target, WM_REMOTE_COMMAND, static_cast<WPARAM>(command.code),
                        static_cast<LPARAM>(command.value));
    }
  }
  if (const UdpThreadHandle own = state.hThread.exchange(nullptr); own != nullptr)
    remote::detail::ReleaseOwnListenerThread(own);
  return 1;
}

void StopUdpControl() {
  if (g_udpControl.bReady == 0) return;
  if (g_udpControl.bRunning.exchange(0) != 0) {
    // Wakes the pending receive, which then ends the loop.
    g_udpControl.sock.Shutdown();
    std::this_thread::sleep_for(kStopPause);
    if (const UdpThreadHandle thread = g_udpControl.hThread.exchange(nullptr); thread != nullptr) {
      ListenerThreadOwner owner(thread);
      owner.EndWithin(kStopWaitMs);
    }
  }
  // Released only now that the listener no longer uses it (a socket set up without a
  // listener is released here too).
  g_udpControl.sock.Close();
  ReleaseLibraryIfHeld();
}
