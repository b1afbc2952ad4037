/*
 * Runs one list, send or watch against an MQTT broker, all in one thread. Connect has to succeed
 * first: it logs in and subscribes to the kiosks' topics. After that messages arrive only while
 * Pump drives mosquitto_loop, whose callback passes them to Received, which fills the kiosk table
 * and the map of answers. List, Send and Watch therefore pump for a while and then read those
 * maps, without locks. A failure is printed where it is found and goes up as the exit code.
 */
#include "broker_console.h"

#include <mosquitto.h>

#include <chrono>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "console_output.h"
#include "fleet/fleet_command.h"
#include "fleet/mosquitto_client.h"
#include "fleet/mqtt_settings.h"
#include "fleet/status_json.h"
#include "fleet/topics.h"
#include "fleet_table.h"
#include "platform/utf8.h"

namespace fleet::console {
namespace {

using Clock = std::chrono::steady_clock;
// Limits the wait for the broker's answer to the login; mosquitto_connect has already returned
// when it starts.
constexpr auto kConnectWait = std::chrono::seconds(10);
// The longest one mosquitto_loop call waits for traffic, so deadlines can be overrun by about this
// much.
constexpr int kLoopMs = 50;

// One digit carries 4 bits, so 12 digits give a client id of 48 random bits. A broker drops the
// older of two connections with the same client id, so consoles running side by side need
// different ones.
std::string RandomHex(std::size_t digits) {
  std::random_device device;
  std::mt19937 random(device());
  std::uniform_int_distribution<int> digit(0, 15);
  std::string text;
  // Both ends of the distribution are inclusive: 0 to 15 reaches the sixteen digits and not the
  // literal's terminator.
  for (std::size_t i = 0; i < digits; ++i) text.push_back("0123456789abcdef"[digit(random)]);
  return text;
}

Clock::duration SecondsOf(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// A kiosk's answer and the time from publishing to its arrival, both read from this console's
// clock, so the kiosk's clock plays no part.
struct Answer {
  Ack ack;
  Clock::duration after{};
};

// One console's session on the broker: the table it has seen and the answers to its request.
class Session {
 public:
  // Keeps a reference: the options must outlive the session.
  explicit Session(const Options& options) : m_options(options) {}

  int Connect();
  // Runs the client for `length`; false when the connection broke.
  bool Pump(Clock::duration length);
  int List();
  int Send();
  int Watch();

 private:
  // Static because the C library takes plain function pointers; `self` is the pointer given to
  // MosquittoClient::Create.
  static void OnConnect(mosquitto*, void* self, int code) {
    auto* session = static_cast<Session*>(self);
    session->m_connack = code;
  }
  // The library frees the message after the callback, so Received copies what it keeps.
  static void OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    static_cast<Session*>(self)->Received(*message);
  }
  void Received(const mosquitto_message& message);
  std::string BrokerName() const {
    return std::string(m_broker.tls ? "mqtts://" : "mqtt://") + m_broker.host + ":" +
           std::to_string(m_broker.port);
  }
  int ConnectFailure(int code);

  const Options& m_options;
  BrokerAddress m_broker;
  MosquittoClient m_client;
  // Empty until the broker has answered the login; 0 is a real answer (accepted), so it cannot
  // stand for "none yet".
  std::optional<int> m_connack;
  KioskTable m_table;
  // Set by Received for a status or online message, even one that repeats old values; Watch clears
  // it.
  bool m_changed = false;
  std::string m_requestId;
  Clock::time_point m_sentAt;
  // By the kiosk id inside the ack; the first answer of a kiosk stays.
  std::map<std::string, Answer> m_answers;
};

// Takes a library error code, not the broker's login code, which has its own texts in
// mosquitto_connack_string.
int Session::ConnectFailure(int code) {
  if (code == MOSQ_ERR_TLS) {
    PrintError("TLS with " + BrokerName() + " failed: the broker's certificate was not accepted" +
               (m_options.caFile.empty() ? std::string(" by the system's certificates")
                                         : " with CA \"" + m_options.caFile + "\""));
  } else {
    PrintError("cannot reach the broker at " + BrokerName() + ": " + mosquitto_strerror(code));
  }
  return kExitBroker;
}

int Session::Connect() {
  const std::optional<BrokerAddress> broker = ParseBrokerUrl(m_options.broker);
  if (!broker) {
    PrintError("--broker " + m_options.broker + " is not mqtt://host:port or mqtts://host:port");
    return kExitUsage;
  }
  m_broker = *broker;
  std::string password;
  if (!m_options.passwordFile.empty()) {
    std::string problem;
    std::optional<std::string> read =
        ReadPasswordFile(platform::FromUtf8(m_options.passwordFile), &problem);
    if (!read) {
      PrintError(problem);
      return kExitUsage;
    }
    password = std::move(*read);
  }
  // The client keeps `this` for its callbacks, so the session must stay at one address while the
  // client lives.
  m_client = MosquittoClient::Create("orvanta-fleet-" + RandomHex(12), this);
  mosquitto* client = m_client.get();
  if (client == nullptr) {
    PrintError("the MQTT client cannot be created");
    return kExitBroker;
  }
  mosquitto_connect_callback_set(client, &OnConnect);
  mosquitto_message_callback_set(client, &OnMessage);
  // Login and TLS have to be set before mosquitto_connect, which already uses them.
  m_client.SetLogin(m_options.user, password);
  if (m_broker.tls) {
    // A CA that cannot be used comes from the command line, hence the usage exit code.
    if (const int result = m_client.RequireVerifiedTls(m_options.caFile); result != 0) {
      PrintError("cannot use CA \"" + m_options.caFile + "\": " + mosquitto_strerror(result));
      return kExitUsage;
    }
  }
  // The 30 is the keepalive in seconds. Success here means only that the request went out; the
  // login's answer arrives in the loop below.
  const int result = mosquitto_connect(client, m_broker.host.c_str(), m_broker.port, 30);
  if (result != MOSQ_ERR_SUCCESS) return ConnectFailure(result);
  const Clock::time_point until = Clock::now() + kConnectWait;
  while (!m_connack && Clock::now() < until) {
    const int loop = mosquitto_loop(client, kLoopMs, 1);
    // A refused login can end the loop with an error as well. Once the answer is stored that error
    // is ignored, so the refusal is reported below with its reason.
    if (loop != MOSQ_ERR_SUCCESS && !m_connack) return ConnectFailure(loop);
  }
  if (!m_connack) {
    PrintError("the broker at " + BrokerName() + " did not answer");
    return kExitBroker;
  }
  if (*m_connack != 0) {
    PrintError("the broker at " + BrokerName() + " refused the login" +
               (m_options.user.empty() ? std::string() : " of \"" + m_options.user + "\"") +
               ": " + mosquitto_connack_string(*m_connack));
    return kExitBroker;
  }
  // Subscribing to the acks before Send publishes keeps an early answer from being missed.
  // Messages come in during later Pump calls.
  mosquitto_subscribe(client, nullptr, kEveryStatus, 1);
  mosquitto_subscribe(client, nullptr, kEveryOnline, 1);
  mosquitto_subscribe(client, nullptr, kEveryAck, 1);
  return kExitDone;
}

// Calls the loop at least once even for a zero length, so `--settle 0` still serves the network.
// It prints the loss of the connection itself; callers only return or stop.
bool Session::Pump(Clock::duration length) {
  const Clock::time_point until = Clock::now() + length;
  do {
    if (mosquitto_loop(m_client.get(), kLoopMs, 1) != MOSQ_ERR_SUCCESS) {
      PrintError("the connection to the broker at " + BrokerName() + " was lost");
      return false;
    }
  } while (Clock::now() < until);
  return true;
}

void Session::Received(const mosquitto_message& message) {
  // The payload has no terminator, so its length must go along; an empty one gives an empty view.
  const std::string_view payload(static_cast<const char*>(message.payload),
                                 static_cast<std::size_t>(std::max(0, message.payloadlen)));
  const std::string topic = message.topic;
  if (std::string id = KioskIdOfTopic(topic, "status"); !id.empty()) {
    std::optional<StatusRecord> record = ParseStatusJson(payload);
    // An unreadable status leaves the kiosk's row as it was.
    if (!record) return;
    KioskRow& row = m_table[id];
    row.hasStatus = true;
    row.record = std::move(*record);
    // A status without a sending time counts as sent now. Otherwise the sender's time is kept, so
    // an old status shows its age.
    row.seenAt = row.record.sentAt != 0 ? row.record.sentAt : UnixNow();
    m_changed = true;
  } else if (std::string kiosk = KioskIdOfTopic(topic, "online"); !kiosk.empty()) {
    if (payload.empty()) return;  // a cleared retained flag
    m_table[kiosk].online = payload == "1" ? "yes" : "no";
    m_changed = true;
  } else if (!KioskIdOfTopic(topic, "ack").empty()) {
    Ack ack;
    // The subscription also brings answers to other consoles' requests. The empty check matters
    // before Send has chosen an id: an ack without an id would match.
    if (!ParseAck(payload, &ack) || ack.requestId != m_requestId || m_requestId.empty()) return;
    // Delivery at QoS 1 may repeat a message; try_emplace keeps the first answer and its time.
    m_answers.try_emplace(ack.kioskId, Answer{ack, Clock::now() - m_sentAt});
  }
}

int Session::List() {
  if (!Pump(SecondsOf(m_options.settleSeconds))) return kExitBroker;
  Print(FormatTable(m_table, UnixNow()));
  return kExitDone;
}

// Gathers the table first, because it tells who should answer, then publishes once and waits for
// all of them or the timeout.
int Session::Send() {
  const std::string topic = CommandTopicFor(m_options.target);
  if (topic.empty()) {
    PrintError("\"" + m_options.target + "\" names no kiosk, group:NAME or all");
    return kExitUsage;
  }
  if (!Pump(SecondsOf(m_options.settleSeconds))) return kExitBroker;
  // Who should answer: the kiosk named, or every kiosk of the group or fleet that is online.
  std::set<std::string> expected;
  const bool toGroup = m_options.target.starts_with("group:");
  const std::string group = toGroup ? m_options.target.substr(6) : std::string();
  // A kiosk named directly is expected even when it is marked offline; it then ends up as "no
  // answer".
  if (m_options.target != "all" && !toGroup) {
    if (m_table.find(m_options.target) == m_table.end()) {
      std::string known;
      for (const auto& [id, row] : m_table) known += (known.empty() ? "" : ", ") + id;
      PrintError("unknown kiosk \"" + m_options.target + "\" (the broker knows " +
                 (known.empty() ? std::string("none") : known) + ")");
      return kExitUnknownKiosk;
    }
    expected.insert(m_options.target);
  } else {
    for (const auto& [id, row] : m_table) {
      // Only a plain "no" rules a kiosk out; "?" is still expected to answer.
      if (row.online == "no") continue;
      if (toGroup && row.record.group != group) continue;
      expected.insert(id);
    }
    if (expected.empty()) {
      PrintError(toGroup ? "no kiosk of group \"" + group + "\" is online" : "no kiosk is online");
      return kExitUnknownKiosk;
    }
  }
  // The id and the time must be set before publishing, since Received checks one and subtracts the
  // other.
  m_requestId = RandomHex(16);
  const std::string payload = CommandJson(m_requestId, m_options.command);
  m_sentAt = Clock::now();
  // QoS 1 and not retained: a retained command would also reach kiosks that subscribe later.
  mosquitto_publish(m_client.get(), nullptr, topic.c_str(), static_cast<int>(payload.size()),
                    payload.data(), 1, false);
  const Clock::time_point until = m_sentAt + SecondsOf(m_options.timeoutSeconds);
  const auto allAnswered = [&] {
    for (const std::string& id : expected)
      if (m_answers.find(id) == m_answers.end()) return false;
    return true;
  };
  while (!allAnswered() && Clock::now() < until) {
    // A lost connection ends the wait but not the report: answers already in are still printed.
    if (!Pump(std::chrono::milliseconds(kLoopMs))) break;
  }
  bool allOk = true;
  std::string out;
  // Covers kiosks outside `expected` too; a refusal from one of them also makes the exit code 1.
  for (const auto& [id, answer] : m_answers) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(answer.after).count();
    out += id + "  " + (answer.ack.ok ? "ok" : "refused: " + answer.ack.reason) + "  (" +
           std::to_string(ms) + " ms)\n";
    if (!answer.ack.ok) allOk = false;
  }
  std::size_t silent = 0;
  for (const std::string& id : expected) {
    if (m_answers.find(id) != m_answers.end()) continue;
    out += id + "  no answer\n";
    ++silent;
    allOk = false;
  }
  // Counts expected kiosks only, and a refusal is an answer: with 3 expected and 1 silent it says
  // "2 of 3 answered".
  out += std::to_string(expected.size() - silent) + " of " + std::to_string(expected.size()) +
         " answered\n";
  Print(out);
  return allOk ? kExitDone : kExitSomeFailed;
}

int Session::Watch() {
  // Taken before the settling, which therefore counts: `--for 10` with a settle time of 1 leaves
  // about 9 seconds of watching.
  const Clock::time_point until = Clock::now() + SecondsOf(m_options.watchSeconds);
  const bool forever = m_options.watchSeconds <= 0;
  if (!Pump(SecondsOf(m_options.settleSeconds))) return kExitBroker;
  // Forces a first table even when no message has come.
  m_changed = true;
  while (forever || Clock::now() < until) {
    if (m_changed) {
      // Cleared before the next Pump, so messages within one 200 ms stretch give a single new
      // table.
      m_changed = false;
      Print("== " + ClockTime() + "\n" + FormatTable(m_table, UnixNow()));
    }
    if (!Pump(std::chrono::milliseconds(200))) return kExitBroker;
  }
  return kExitDone;
}

}  // namespace

int RunOnBroker(const Options& options) {
  MosquittoLibrary::EnsureStarted();
  Session session(options);
  if (const int code = session.Connect(); code != kExitDone) return code;
  return RunAction(session, options.action);
}

}  // namespace fleet::console
