/*
 * Runs list, send or watch by datagram, without a connection. Open must come first: it starts the
 * socket library, settles the targets and binds the socket. Each action then goes through Ask,
 * which sends the status query and builds a new table from the replies that arrive within the
 * settle time. A kiosk is known only by the address and port it replies from, and a silent one is
 * simply absent from the table.
 */
#include "udp_console.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console_output.h"
#include "fleet/status_json.h"
#include "fleet_table.h"
#include "platform/utf8.h"
#include "remote/allow_list.h"
#include "remote/status_report.h"
#include "remote/udp_socket.h"

namespace fleet::console {
namespace {

using Clock = std::chrono::steady_clock;
// In the same byte order as EndpointText reads: the address's first number is the top byte.
constexpr std::uint32_t kBroadcast = 0xFFFFFFFFu;
// Measured from the start of one round to the start of the next, so the settle time is part of it.
constexpr auto kWatchPeriod = std::chrono::seconds(2);
// The replies are at most this long; a larger buffer tells an oversized datagram from one.
constexpr std::size_t kReplyBuffer = remote::kStatusReplyMax + 1;

// The text is also the kiosk's key in the table, so the port is included: two senders on one
// machine stay apart.
std::string EndpointText(const remote::Endpoint& endpoint) {
  const std::uint32_t a = endpoint.address;
  return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." +
         std::to_string((a >> 8) & 0xFF) + "." + std::to_string(a & 0xFF) + ":" +
         std::to_string(endpoint.port);
}

// "a.b.c.d" or "a.b.c.d:port"; "all" is the broadcast address.
std::optional<remote::Endpoint> ParseEndpoint(const std::string& text, int defaultPort) {
  if (text == "all") return remote::Endpoint{kBroadcast, static_cast<std::uint16_t>(defaultPort)};
  std::string host = text;
  int port = defaultPort;
  if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    const std::string digits = text.substr(colon + 1);
    // Five digits at most keep std::stoi from overflowing; 99999 still fits an int and is refused
    // by the range check.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    port = std::stoi(digits);
    if (port < 1 || port > 65535) return std::nullopt;
  }
  std::uint32_t address = 0;
  if (!remote::ParseIpv4(platform::FromUtf8(host), &address)) return std::nullopt;
  return remote::Endpoint{address, static_cast<std::uint16_t>(port)};
}

// Owns the socket and its hold on the socket library for one action; Open may fail halfway and the
// destructor still cleans up.
class UdpSession {
 public:
  explicit UdpSession(const Options& options) : m_options(options) {}

  int Open();
  // Asks the targets for their status and collects the answers for the settle time.
  KioskTable Ask(const std::vector<remote::Endpoint>& targets);
  int List();
  int Send();
  int Watch();

 private:
  const Options& m_options;
  remote::UdpSocket m_socket;
  std::vector<remote::Endpoint> m_targets;
  // True once the library has started, so that the destructor releases only what was obtained.
  bool m_library = false;

 public:
  // Closes the socket explicitly because members are destroyed after this body, which would be
  // after the library's release.
  ~UdpSession() {
    m_socket.Close();
    if (m_library) remote::ReleaseSocketLibrary();
  }
};

int UdpSession::Open() {
  m_library = remote::StartSocketLibrary().started;
  if (!m_library) {
    PrintError("the socket library cannot be started");
    return kExitBroker;
  }
  for (const std::string& text : m_options.udpTargets) {
    const std::optional<remote::Endpoint> endpoint = ParseEndpoint(text, m_options.udpPort);
    if (!endpoint) {
      PrintError("--to " + text + " is not an IPv4 address[:port]");
      return kExitUsage;
    }
    m_targets.push_back(*endpoint);
  }
  // Without any --to the whole local network is asked.
  if (m_targets.empty())
    m_targets.push_back({kBroadcast, static_cast<std::uint16_t>(m_options.udpPort)});
  // Port 0 lets the system pick a free one; the replies come back to it.
  m_socket = remote::UdpSocket::Bind(0);
  // The system refuses sends to the broadcast address unless the socket has been allowed them.
  if (!m_socket.IsOpen() || !m_socket.AllowBroadcast()) {
    PrintError("no UDP socket can be opened");
    return kExitBroker;
  }
  return kExitDone;
}

KioskTable UdpSession::Ask(const std::vector<remote::Endpoint>& targets) {
  // The array includes the terminating zero, which the send below leaves out: six bytes go out.
  static constexpr char kQuery[] = "status";
  for (const remote::Endpoint& target : targets)
    m_socket.SendTo(std::span<const char>(kQuery, sizeof kQuery - 1), target);
  KioskTable table;
  // Fixed before the first reply, so a steady stream of datagrams cannot prolong the collecting.
  const Clock::time_point until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(m_options.settleSeconds));
  while (true) {
    // Rounds down to whole milliseconds; with less than one left the loop ends instead of waiting
    // for zero.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0 || !m_socket.WaitReadable(left)) break;
    std::array<char, kReplyBuffer> buffer{};
    const remote::ReceiveResult received = m_socket.Receive(buffer);
    // A failed receive or an unreadable reply is skipped and the collecting goes on, so one bad
    // datagram does not hide the other kiosks.
    if (received.status != remote::ReceiveStatus::kOk) continue;
    remote::KioskStatus status;
    if (!remote::ParseStatus(std::string_view(buffer.data(), received.bytes), &status)) continue;
    // A second reply from the same sender overwrites the first, so the row holds the latest one.
    KioskRow& row = table[EndpointText(received.sender)];
    row.online = "yes";
    row.hasStatus = true;
    row.record.kioskId = EndpointText(received.sender);
    row.record.status = std::move(status);
    // The time of receipt, so ages in this table stay close to zero.
    row.seenAt = UnixNow();
  }
  return table;
}

// Returns 0 even when nobody replied; the table is then just its header.
int UdpSession::List() {
  Print(FormatTable(Ask(m_targets), UnixNow()));
  return kExitDone;
}

int UdpSession::Send() {
  const std::optional<remote::Endpoint> target = ParseEndpoint(m_options.target, m_options.udpPort);
  if (!target) {
    PrintError("\"" + m_options.target + "\" is not an IPv4 address[:port] or all");
    return kExitUsage;
  }
  if (m_options.command.size() > remote::kStatusReplyMax / 5) {  // the kiosks read 100 bytes
    PrintError("the command is longer than 100 bytes");
    return kExitUsage;
  }
  // "all" means the targets Open collected: with --to given, the command goes to those addresses
  // and not to the broadcast address.
  const std::vector<remote::Endpoint> targets =
      target->address == kBroadcast ? m_targets : std::vector<remote::Endpoint>{*target};
  for (const remote::Endpoint& to : targets)
    m_socket.SendTo(std::span<const char>(m_options.command.data(), m_options.command.size()), to);
  // Datagram commands get no answer; the kiosks' status afterwards shows what they did.
  const KioskTable table = Ask(targets);
  Print("sent \"" + m_options.command + "\"; status now:\n" + FormatTable(table, UnixNow()));
  // Success means that at least one kiosk reported its status, not that the command was carried
  // out.
  return table.empty() ? kExitSomeFailed : kExitDone;
}

// Asks again in rounds and prints only when something differs from the round before. The length is
// checked between rounds, so the last one runs to its end.
int UdpSession::Watch() {
  const Clock::time_point start = Clock::now();
  const auto length = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(m_options.watchSeconds));
  KioskTable shown;
  bool first = true;
  while (m_options.watchSeconds <= 0 || Clock::now() - start < length) {
    const Clock::time_point round = Clock::now();
    KioskTable table = Ask(m_targets);
    // Comparing sizes finds a kiosk that has gone, and the lookup below finds a new one, also when
    // one leaves as another joins and the size stays equal.
    bool changed = first || table.size() != shown.size();
    for (const auto& [id, row] : table) {
      const auto old = shown.find(id);
      if (old == shown.end() || !ShowsTheSame(old->second.record.status, row.record.status))
        changed = true;
    }
    if (changed) Print("== " + ClockTime() + "\n" + FormatTable(table, UnixNow()));
    // Replaced even when nothing was printed: the comparison is with the last round, not with the
    // last table shown.
    shown = std::move(table);
    first = false;
    // With a settle time of 1 second about one more is waited; with 2 or more the next round
    // follows at once.
    const Clock::time_point next = round + kWatchPeriod;
    while (Clock::now() < next) m_socket.WaitReadable(std::chrono::milliseconds(100));
  }
  return kExitDone;
}

}  // namespace

// The session is destroyed on the early return too, which closes the socket and releases the
// library.
int RunOverUdp(const Options& options) {
  UdpSession session(options);
  if (const int code = session.Open(); code != kExitDone) return code;
  return RunAction(session, options.action);
}

}  // namespace fleet::console
