#include "remote/udp_control.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "eventlog/event_log.h"
#include "listener_thread.h"
#include "remote/command_handover.h"
#include "remote/rate_limit.h"
#include "remote/remote_command.h"
#include "test_hooks.h"

constinit UdpControlState g_udpControl{};

namespace {

constexpr auto kStopPause = std::chrono::milliseconds(500);
constexpr auto kStopWait = std::chrono::milliseconds(5000);
constexpr unsigned kForcedExitCode = 1;

// Whether we hold one start of the socket library, so that it is released exactly once
// whatever order set-up and shutdown come in.
bool g_holdsSocketLibrary = false;

void ReleaseLibraryIfHeld() {
  if (std::exchange(g_holdsSocketLibrary, false)) remote::ReleaseSocketLibrary();
}

// Who closes the socket while a listener has it. The shutdown does, once the listener has
// ended; a listener that outlives the shutdown's wait (Linux cannot end a thread from outside)
// keeps it and closes it itself when it ends, so the descriptor is never closed, and its number
// handed to the next file the process opens, while the listener may still use it.
enum SocketUse : int { kNoListener, kListenerUses, kLeftToListener };
std::atomic<int> g_socketUse{kNoListener};

// Who may send commands. Written before the listener starts, only read by it afterwards.
remote::AllowList g_allowList;

std::wstring AddressText(std::uint32_t address) {
  return std::to_wstring(address >> 24) + L"." + std::to_wstring((address >> 16) & 0xFF) + L"." +
         std::to_wstring((address >> 8) & 0xFF) + L"." + std::to_wstring(address & 0xFF);
}

// The datagram as printable ASCII for the log (anything else becomes '?').
std::wstring DatagramText(const char* bytes, std::size_t size) {
  std::wstring text;
  for (std::size_t i = 0; i < size && bytes[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    text.push_back(c >= 0x20 && c < 0x7F ? static_cast<wchar_t>(c) : L'?');
  }
  return text;
}

std::wstring HeldBack(long long count) {
  return count > 0 ? L" (" + std::to_wstring(count) + L" more not logged)" : L"";
}

// What the listener thread keeps between datagrams: the reply limit and the log throttles.
struct ListenerBook {
  remote::RateLimit replies{kStatusRepliesPerSecond};
  long long repliesRefusedLogged = 0;
  eventlog::Throttle refusedLog{std::chrono::minutes(1)};
  long long refusedSenders = 0;
  eventlog::Throttle commandLog{std::chrono::seconds(10)};
};

void AnswerStatus(UdpControlState& state, ListenerBook& book, const remote::Endpoint& sender) {
  const auto now = remote::RateLimit::Clock::now();
  if (!book.replies.Allow(now)) {
    if (book.refusedLog.Allow(L"status", now)) {
      eventlog::Write(L"status replies over " + std::to_wstring(kStatusRepliesPerSecond) +
                      L"/s dropped: " +
                      std::to_wstring(book.replies.Refused() - book.repliesRefusedLogged));
      book.repliesRefusedLogged = book.replies.Refused();
    }
    return;
  }
  const std::string reply = remote::FormatStatus(remote::QueryKioskStatus());
  state.sock.SendTo(reply, sender);
}

void LogCommand(ListenerBook& book, const ParsedCommand& command, const char* bytes,
                std::size_t size, const remote::Endpoint& sender) {
  long long held = 0;
  if (!book.commandLog.Allow(std::to_wstring(command.code), remote::RateLimit::Clock::now(), &held))
    return;
  eventlog::Write(L"remote command \"" + DatagramText(bytes, size) + L"\" from " +
                  AddressText(sender.address) + HeldBack(held));
}

// Owns a thread handle taken out of g_udpControl.hThread until it is released.
class ListenerThreadOwner {
 public:
  explicit ListenerThreadOwner(UdpThreadHandle thread) : thread_(thread) {}
  ListenerThreadOwner(const ListenerThreadOwner&) = delete;
  ListenerThreadOwner& operator=(const ListenerThreadOwner&) = delete;
  ~ListenerThreadOwner() { remote::detail::ReleaseListenerThread(thread_); }

  // True when the thread has ended, by itself or forcibly; false when it runs on.
  bool EndWithin(unsigned timeoutMs) {
    return remote::detail::WaitForListenerThread(thread_, timeoutMs) ||
           remote::detail::TerminateListenerThread(thread_, kForcedExitCode);
  }

 private:
  UdpThreadHandle thread_;
};

}  // namespace

bool InitUdpSocket(int port, const std::wstring& allowFrom, std::wstring* failureMessage) {
  std::vector<std::wstring> rejected;
  g_allowList = remote::AllowList::Parse(allowFrom, &rejected);
  for (const std::wstring& entry : rejected) {
    eventlog::Write(L"RemoteAllowFrom: \"" + entry +
                    L"\" is not an IPv4 address or range; ignored");
  }
  const bool valid = port > 0 && port <= 0xFFFF;
  if (!valid)
    eventlog::Write(L"RemotePort " + std::to_wstring(port) + L" is not a port; 9004 used");
  return InitUdpSocket(valid ? static_cast<std::uint16_t>(port) : kRemoteControlPort,
                       &remote::StartSocketLibrary, failureMessage);
}

void SetRemoteAllowList(remote::AllowList list) { g_allowList = std::move(list); }

bool InitUdpSocket(std::uint16_t port, SocketLibraryStarter startLibrary,
                   std::wstring* failureMessage) {
  // A listener left running by an earlier shutdown still owns the socket.
  if (g_socketUse == kLeftToListener) return false;
  const remote::SocketLibraryStart library = startLibrary();
  if (!library.started) {
    if (library.version != remote::kSocketLibraryVersion && failureMessage != nullptr)
      *failureMessage = L"Incorrect version of Winsock.dll found";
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
  g_socketUse = kListenerUses;
  // The handle is stored before the thread runs: a listener that ends at once must find
  // its own handle to release it.
  g_udpControl.hThread = thread;
  remote::detail::ResumeListenerThread(thread);
  return true;
}

unsigned UdpThreadProc(void* param) {
  auto& state = *static_cast<UdpControlState*>(param);
  ListenerBook book;
  while (state.bRunning != 0) {
    std::array<char, kRemoteDatagramMax> buffer{};
    const remote::ReceiveResult received = state.sock.Receive(buffer);
    // Only the shutdown ends the loop. An oversized datagram is dropped and a transient
    // error ignored: one bad datagram must not take remote control away for good.
    if (received.status == remote::ReceiveStatus::kClosed) break;
    if (received.status != remote::ReceiveStatus::kOk) continue;

    // Senders outside the allow-list are dropped unread.
    if (!g_allowList.Allows(received.sender.address)) {
      ++book.refusedSenders;
      if (book.refusedLog.Allow(L"sender", remote::RateLimit::Clock::now())) {
        eventlog::Write(L"remote datagrams from senders not in RemoteAllowFrom dropped: " +
                        std::to_wstring(book.refusedSenders) + L" (last from " +
                        AddressText(received.sender.address) + L")");
        book.refusedSenders = 0;
      }
      continue;
    }

    if (remote::RunTestHook(buffer.data(), received.bytes)) continue;
    const ParsedCommand command = ParseRemoteCommand(buffer.data(), received.bytes);
    if (command.code == RC_STATUS) {
      AnswerStatus(state, book, received.sender);
      continue;
    }
    LogCommand(book, command, buffer.data(), received.bytes, received.sender);
    // Before the playback window exists the command is dropped.
    remote::HandOverCommand(command);
  }
  // The socket is done with before the handle is taken: a shutdown that finds no handle
  // may close it at once.
  if (g_socketUse.exchange(kNoListener) == kLeftToListener) state.sock.Close();
  if (const UdpThreadHandle own = state.hThread.exchange(nullptr); own != nullptr)
    remote::detail::ReleaseOwnListenerThread(own);
  return 1;
}

void StopUdpControl() { StopUdpControl(kStopPause, kStopWait); }

void StopUdpControl(std::chrono::milliseconds pause, std::chrono::milliseconds wait) {
  if (g_udpControl.bReady == 0) return;
  bool listenerEnded = true;
  if (g_udpControl.bRunning.exchange(0) != 0) {
    // Wakes the pending receive, which then ends the loop.
    g_udpControl.sock.Shutdown();
    std::this_thread::sleep_for(pause);
    if (const UdpThreadHandle thread = g_udpControl.hThread.exchange(nullptr); thread != nullptr) {
      ListenerThreadOwner owner(thread);
      listenerEnded = owner.EndWithin(static_cast<unsigned>(wait.count()));
    }
  }
  // Released only now that the listener no longer uses it (a socket set up without a
  // listener is released here too); a listener still running closes it when it ends, unless
  // it has just ended.
  int use = kListenerUses;
  if (listenerEnded || !g_socketUse.compare_exchange_strong(use, kLeftToListener)) {
    g_socketUse = kNoListener;
    g_udpControl.sock.Close();
  }
  ReleaseLibraryIfHeld();
}
