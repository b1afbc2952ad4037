// The remote-control listener: one UDP socket on port 9004 and one thread that turns each
// datagram into WM_REMOTE_COMMAND for the playback window. Start-up calls InitUdpSocket and
// StartUdpThread when ControlMode is 1; the exit step calls StopUdpControl in every case.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "base/types.h"
#include "remote/allow_list.h"
#include "remote/status_report.h"
#include "remote/udp_socket.h"

// The platform's handle of the listener thread (opaque).
struct UdpListenerThread;
using UdpThreadHandle = UdpListenerThread*;

inline constexpr std::uint16_t kRemoteControlPort = 9004;

// Sent by the listener thread to the playback window for a "status" query: wParam 0, lParam
// a remote::KioskStatus* that the window fills in before the send returns.
constexpr UINT WM_REMOTE_STATUS = 9924;
// Status replies allowed in any one second, all senders together.
inline constexpr std::size_t kStatusRepliesPerSecond = 20;

// The one process-wide listener record. All zero at program start. The fields the two
// threads share are atomic; each is still written by one side at known moments only.
struct UdpControlState {
  int bReady = 0;                         // socket created and bound; never cleared
  std::atomic<int> bRunning{0};           // the receive loop goes on while non-zero
  std::atomic<HWND> hTargetWnd{nullptr};  // the playback window, set by its initialisation
  remote::UdpSocket sock;                 // the bound socket; not open when there is none
  // The listener thread. Whoever takes the handle out (the thread when it ends, or the
  // shutdown) releases it, so it is released exactly once.
  std::atomic<UdpThreadHandle> hThread{nullptr};
};

extern constinit UdpControlState g_udpControl;

#include <string>

// The caption of the message box the caller shows for a failure InitUdpSocket reports.
inline constexpr wchar_t kUdpSetupFailureCaption[] = L"Error";

// Starts the socket library and binds the socket on all local addresses, to `port` (the
// settings file's RemotePort; 9004 when it is not a port), and takes the senders allowed from
// `allowFrom` (RemoteAllowFrom; malformed entries are logged and left out). True on success.
// Only a failed socket-library start is reported: its message goes to *failureMessage, for
// the caller to show; a busy port fails silently.
bool InitUdpSocket(int port, const std::wstring& allowFrom, std::wstring* failureMessage);

// Starts the listener thread; true when it runs. False when InitUdpSocket did not succeed.
bool StartUdpThread();

// The listener thread's body; `param` is &g_udpControl. Returns 1.
unsigned UdpThreadProc(void* param);

// Ends the listener and releases the socket and the socket library. Does nothing when
// InitUdpSocket never succeeded. Never waits longer than 500 ms + 5000 ms. A listener still
// running then is ended forcibly (Windows) or left to end by itself (Linux); a listener left
// running keeps the socket open until it ends and closes it then, and until then a new
// InitUdpSocket fails.
void StopUdpControl();

// --- For tests and benchmarks ---------------------------------------------------------

// InitUdpSocket on another port (0: any free port; g_udpControl.sock.LocalPort() tells
// which), with the socket library started by `startLibrary`.
using SocketLibraryStarter = remote::SocketLibraryStart (*)();
bool InitUdpSocket(std::uint16_t port,
                   SocketLibraryStarter startLibrary = &remote::StartSocketLibrary,
                   std::wstring* failureMessage = nullptr);
// The senders the listener accepts (set before StartUdpThread; default: everyone).
void SetRemoteAllowList(remote::AllowList list);
// StopUdpControl with another pause and another wait for the listener's end.
void StopUdpControl(std::chrono::milliseconds pause, std::chrono::milliseconds wait);
