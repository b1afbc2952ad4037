/*
 * Keeps a kiosk connected to its MQTT broker from a thread of its own. Run connects, drives
 * mosquitto_loop and waits between tries; the library's callbacks run inside those calls, on the
 * same thread, so the connection fields need no lock. Only m_stop and m_ended cross threads, under
 * m_mutex. KioskLink owns the shared state: Start launches the thread, and Stop asks it to end,
 * waits, and then joins or detaches it.
 */
#include "fleet/kiosk_link.h"

#include <mosquitto.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "eventlog/event_log.h"
#include "fleet/fleet_command.h"
#include "fleet/mosquitto_client.h"
#include "fleet/reconnect_backoff.h"
#include "fleet/status_json.h"
#include "fleet/topics.h"
#include "platform/utf8.h"
#include "remote/command_handover.h"

namespace fleet {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kQos = 1;
// Larger payloads are not commands; they are dropped unread.
constexpr int kMaxCommandPayload = 1024;
// As long as the status poll: the thread wakes for the network or for the next look at the status.
constexpr int kLoopTimeoutMs = 500;
// A stop may first sit out one network wait of 500 ms and then this goodbye, about 1 s together,
// which fits the default stopWait of 2 s.
constexpr auto kGoodbyeWait = std::chrono::milliseconds(500);

void Log(const std::string& text) { eventlog::Write(L"mqtt: " + platform::FromUtf8(text)); }

long long UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The standard allows random_device to repeat its sequence, so the clock is mixed in to keep
// kiosks from sharing their retry times.
std::uint32_t RandomSeed() {
  std::random_device device;
  return device() ^ static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
}

}  // namespace

// Everything the link's thread uses. Shared between the owner and the thread, so that a thread
// left to end by itself never uses freed state.
class KioskLinkThread {
 public:
  // m_topics is built from m_settings, not from the moved-from parameter, and so relies on
  // m_settings being declared before it. m_refusedBackoff gets the same value as first and cap, so
  // its base never grows.
  KioskLinkThread(MqttSettings settings, std::string version, LinkTimings timings)
      : m_settings(std::move(settings)),
        m_version(std::move(version)),
        m_timings(timings),
        m_topics(TopicsFor(m_settings.kioskId, m_settings.group)),
        m_backoff(timings.firstRetry, timings.retryCap, RandomSeed()),
        m_refusedBackoff(timings.refusedRetry, timings.refusedRetry, RandomSeed()) {}

  void Run();

  // Wakes a thread waiting in SleepUntil at once; one inside a libmosquitto call sees the request
  // only when that call returns.
  void RequestStop() {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    m_wake.notify_all();
  }

  // True when the thread ended within `limit`.
  bool WaitEnded(std::chrono::milliseconds limit) {
    // m_wake serves both the stop request and the end of the thread, so each wait needs its own
    // predicate to tell them apart.
    std::unique_lock lock(m_mutex);
    return m_wake.wait_for(lock, limit, [this] { return m_ended; });
  }

  // Set by Start and joined or detached by Stop; Run never touches it. It must not be joinable
  // when this object is destroyed, or the process terminates.
  std::thread thread;

 private:
  // libmosquitto takes plain function pointers, so these static functions get the object back from
  // the user pointer given to Create.
  static void OnConnect(mosquitto*, void* self, int code) {
    static_cast<KioskLinkThread*>(self)->Connected(code);
  }
  // Only notes the loss; Run learns of it from the result of mosquitto_loop and plans the next
  // try.
  static void OnDisconnect(mosquitto*, void* self, int) {
    static_cast<KioskLinkThread*>(self)->m_connected = false;
  }
  static void OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    static_cast<KioskLinkThread*>(self)->Received(*message);
  }
  // Only the goodbye is waited for. m_goodbyeMid starts at -1, which no real message id equals, so
  // earlier confirmations do not count.
  static void OnPublish(mosquitto*, void* self, int mid) {
    auto* link = static_cast<KioskLinkThread*>(self);
    if (mid == link->m_goodbyeMid) link->m_goodbyeSent = true;
  }

  bool Configure();
  void Connected(int code);
  void Received(const mosquitto_message& message);
  void Failed(int code);
  void PublishStatusIfDue(bool force);
  void Publish(const std::string& topic, const std::string& payload, bool retain, int* mid = nullptr);
  void SayGoodbye();
  // Sleeps until `until` or a stop request; false on a stop request.
  bool SleepUntil(Clock::time_point until);
  bool StopRequested() {
    std::lock_guard lock(m_mutex);
    return m_stop;
  }

  const MqttSettings m_settings;
  const std::string m_version;
  const LinkTimings m_timings;
  const KioskTopics m_topics;
  ReconnectBackoff m_backoff;
  ReconnectBackoff m_refusedBackoff;
  MosquittoClient m_client;

  bool m_connected = false;      // the broker accepted us (CONNACK 0)
  int m_refusal = 0;             // the broker's CONNACK code when it refused us
  bool m_statusWanted = false;   // a command asked for the status, or just changed it
  std::string m_lastProblem;     // the failure last logged, so each is logged once
  // Empty until the first publication; later the yardstick for whether the screen has changed.
  std::optional<remote::KioskStatus> m_published;
  Clock::time_point m_publishedAt;
  Clock::time_point m_polledAt;
  int m_goodbyeMid = -1;
  bool m_goodbyeSent = false;
  eventlog::Throttle m_commandLog{std::chrono::seconds(10)};

  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  bool m_ended = false;
};

// Settles all that must be in place before the first connection: callbacks, last will, login and
// TLS. On false, Run skips the connection loop but still reports its end, so Stop need not wait in
// vain.
bool KioskLinkThread::Configure() {
  m_client = MosquittoClient::Create("orvanta-" + m_settings.kioskId, this);
  mosquitto* client = m_client.get();
  if (client == nullptr) {
    Log("the MQTT client could not be created; the kiosk stays off the broker");
    return false;
  }
  mosquitto_connect_callback_set(client, &OnConnect);
  mosquitto_disconnect_callback_set(client, &OnDisconnect);
  mosquitto_message_callback_set(client, &OnMessage);
  mosquitto_publish_callback_set(client, &OnPublish);
  // The will travels in the connect request, so it has to be set beforehand. It is retained, so it
  // replaces the retained "1" for consoles that subscribe later.
  mosquitto_will_set(client, m_topics.online.c_str(), 1, "0", kQos, true);
  m_client.SetLogin(m_settings.user, m_settings.password);
  if (m_settings.broker.tls) {
    if (const int result = m_client.RequireVerifiedTls(m_settings.caFile); result != 0) {
      Log("TLS cannot be set up (CaFile \"" + m_settings.caFile +
          "\"): " + mosquitto_strerror(result) + "; the kiosk stays off the broker");
      return false;
    }
  }
  return true;
}

// socketOpen means that mosquitto_connect succeeded, m_connected that the broker also accepted the
// login. The answer arrives later, through mosquitto_loop, so nothing is published on the strength
// of socketOpen alone.
void KioskLinkThread::Run() {
  if (Configure()) {
    bool socketOpen = false;
    Clock::time_point nextTry = Clock::now();
    while (!StopRequested()) {
      if (!socketOpen) {
        // nextTry starts at the current time, so the first attempt is made without delay.
        if (!SleepUntil(nextTry)) break;
        // A refusal left from the last attempt would make Failed give the wrong reason for this
        // one.
        m_refusal = 0;
        const int result = mosquitto_connect(m_client.get(), m_settings.broker.host.c_str(),
                                             m_settings.broker.port, m_timings.keepAliveSeconds);
        if (result != MOSQ_ERR_SUCCESS) {
          Failed(result);
          // A rejected certificate is unlikely to be cured within seconds, so it gets the long
          // wait, as a refused login does.
          nextTry = Clock::now() + (result == MOSQ_ERR_TLS ? m_refusedBackoff.Next()
                                                           : m_backoff.Next());
          continue;
        }
        socketOpen = true;
      }
      const int result = mosquitto_loop(m_client.get(), kLoopTimeoutMs, 1);
      if (result != MOSQ_ERR_SUCCESS) {
        // Connected has stored the refusal code by now, as its callback runs before mosquitto_loop
        // returns the error.
        const bool refused = m_refusal != 0 || result == MOSQ_ERR_TLS;
        socketOpen = false;
        m_connected = false;
        Failed(result);
        nextTry = Clock::now() + (refused ? m_refusedBackoff.Next() : m_backoff.Next());
        continue;
      }
      // The callbacks of this pass have already run, so a status they asked for goes out now, and
      // several commands in one pass cost one publication. The flag is cleared as it is read.
      if (m_connected) PublishStatusIfDue(std::exchange(m_statusWanted, false));
    }
    if (socketOpen && m_connected) SayGoodbye();
  }
  // Destroys the client on the thread that used it, and before m_ended is set, so an owner that
  // waited for the end finds the connection gone.
  m_client = MosquittoClient();
  std::lock_guard lock(m_mutex);
  m_ended = true;
  m_wake.notify_all();
}

bool KioskLinkThread::SleepUntil(Clock::time_point until) {
  std::unique_lock lock(m_mutex);
  // wait_until returns the predicate's value, true for a stop, hence the negation. A time already
  // past returns at once.
  return !m_wake.wait_until(lock, until, [this] { return m_stop; });
}

// Runs for each answer to a connect request. A refusal is only stored here; the failing
// mosquitto_loop then leads Run to log it and wait.
void KioskLinkThread::Connected(int code) {
  if (code != 0) {
    m_refusal = code;
    return;
  }
  m_connected = true;
  // The waits shrink only after the broker has accepted the kiosk, not after a mere network
  // connection; otherwise a broker that keeps refusing would be tried at short intervals.
  m_backoff.Reset();
  m_refusedBackoff.Reset();
  // Forgetting the last problem lets the same failure be logged again if it returns after a
  // working connection.
  m_lastProblem.clear();
  Log("connected to " + std::string(m_settings.broker.tls ? "mqtts://" : "mqtt://") +
      m_settings.broker.host + ":" + std::to_string(m_settings.broker.port) + " as \"" +
      m_settings.kioskId + "\"" +
      (m_settings.group.empty() ? std::string() : " in group \"" + m_settings.group + "\""));
  // The client uses clean sessions, so the broker forgets the subscriptions at each disconnect and
  // they are requested anew here, ahead of the online flag.
  mosquitto* client = m_client.get();
  mosquitto_subscribe(client, nullptr, m_topics.command.c_str(), kQos);
  if (!m_topics.groupCommand.empty())
    mosquitto_subscribe(client, nullptr, m_topics.groupCommand.c_str(), kQos);
  mosquitto_subscribe(client, nullptr, m_topics.allCommand.c_str(), kQos);
  // Overwrites the retained "0" that the will or an earlier goodbye may have left.
  Publish(m_topics.online, "1", true);
  m_statusWanted = true;
}

// Only words and logs the failure; Run chooses the wait. The broker's refusal is looked at first
// because it says more than the library's error code.
void KioskLinkThread::Failed(int code) {
  std::string problem;
  // In MQTT 3.1.1 these codes mean a bad user name or password (4) and not authorized (5).
  if (m_refusal == 4 || m_refusal == 5) {
    problem = "the broker refused the login" +
              (m_settings.user.empty() ? std::string() : " of user \"" + m_settings.user + "\"") +
              " (" + mosquitto_connack_string(m_refusal) + "); trying again about every " +
              std::to_string(m_timings.refusedRetry.count() / 1000) + " s";
  } else if (m_refusal != 0) {
    problem = std::string("the broker refused the connection (") +
              mosquitto_connack_string(m_refusal) + "); trying again later";
  } else if (code == MOSQ_ERR_TLS) {
    problem = "TLS with " + m_settings.broker.host +
              " failed: the broker's certificate was not accepted (" +
              (m_settings.caFile.empty() ? std::string("the system's certificates")
                                         : "CaFile \"" + m_settings.caFile + "\"") +
              "); trying again about every " +
              std::to_string(m_timings.refusedRetry.count() / 1000) + " s";
  } else {
    problem = "the broker " + m_settings.broker.host + ":" + std::to_string(m_settings.broker.port) +
              " cannot be reached or the connection was lost (" + mosquitto_strerror(code) +
              "); trying again";
  }
  // A broker that stays away with the same error gives one line, not one for each try.
  if (problem != m_lastProblem) Log(problem);
  m_lastProblem = std::move(problem);
}

// Called within mosquitto_loop, so a slow step here also delays keep-alives and the next status.
void KioskLinkThread::Received(const mosquitto_message& message) {
  if (message.payloadlen < 0 || message.payloadlen > kMaxCommandPayload) return;
  // The payload has no terminating zero; its length comes from payloadlen alone.
  const std::string_view payload(static_cast<const char*>(message.payload),
                                 static_cast<std::size_t>(message.payloadlen));
  FleetCommand command = ParseFleetCommand(payload);
  long long held = 0;
  if (m_commandLog.Allow(platform::FromUtf8(message.topic), Clock::now(), &held)) {
    Log("command \"" + command.text + "\"" +
        (command.requestId.empty() ? std::string() : " (id " + command.requestId + ")") +
        " on " + message.topic +
        (held > 0 ? " (" + std::to_string(held) + " more not logged)" : std::string()));
  }
  // The order of the tests matters: a refused command must not reach HandOverCommand, and a status
  // request need not, since the publication asked for below answers it.
  if (command.refusal.empty() && command.command.code != RC_STATUS &&
      !remote::HandOverCommand(command.command)) {
    command.refusal = "the playback window is not up yet";
  }
  // Set after refused commands too, so the sender sees the kiosk's present state either way.
  m_statusWanted = true;
  if (!command.requestId.empty())
    Publish(m_topics.ack, AckJson(command.requestId, m_settings.kioskId, command.refusal), false);
}

// Two limits apply unless forced: the status is queried at most once per statusPoll, and published
// only when the screen differs or statusRepeat has passed. With the defaults, an unchanged status
// looked at after 10 s is held back, and one looked at after 30 s goes out.
void KioskLinkThread::PublishStatusIfDue(bool force) {
  const Clock::time_point now = Clock::now();
  // Network traffic can end mosquitto_loop early, so without this test a busy broker would make
  // the kiosk query its status far more often.
  if (!force && now - m_polledAt < m_timings.statusPoll) return;
  m_polledAt = now;
  StatusRecord record{m_settings.kioskId, m_settings.group, m_version, UnixSeconds(),
                      remote::QueryKioskStatus()};
  // m_published is tested before it is dereferenced, as nothing may have been published yet.
  if (!force && m_published && ShowsTheSame(*m_published, record.status) &&
      now - m_publishedAt < m_timings.statusRepeat)
    return;
  Publish(m_topics.status, StatusToJson(record), true);
  m_published = record.status;
  m_publishedAt = now;
}

void KioskLinkThread::Publish(const std::string& topic, const std::string& payload, bool retain,
                              int* mid) {
  mosquitto_publish(m_client.get(), mid, topic.c_str(), static_cast<int>(payload.size()),
                    payload.data(), kQos, retain);
}

void KioskLinkThread::SayGoodbye() {
  // A clean disconnect does not fire the will, so the kiosk marks itself offline.
  Publish(m_topics.online, "0", true, &m_goodbyeMid);
  const Clock::time_point until = Clock::now() + kGoodbyeWait;
  // The confirmation arrives only through mosquitto_loop, so the loop is driven in steps of 20 ms
  // until OnPublish sees the goodbye's id, the time is up or the connection fails.
  while (!m_goodbyeSent && Clock::now() < until) {
    if (mosquitto_loop(m_client.get(), 20, 1) != MOSQ_ERR_SUCCESS) break;
  }
  // Comes last, because after a disconnect the "0" could no longer be delivered, and the broker
  // discards the will.
  mosquitto_disconnect(m_client.get());
  Log("left the broker");
}

KioskLink::KioskLink() = default;
KioskLink::KioskLink(KioskLink&&) noexcept = default;
KioskLink& KioskLink::operator=(KioskLink&& other) noexcept {
  if (this != &other) {
    // Without this the thread held so far would run on with no owner left to stop it.
    Stop();
    m_thread = std::move(other.m_thread);
  }
  return *this;
}
KioskLink::~KioskLink() { Stop(); }

KioskLink KioskLink::Start(MqttSettings settings, std::string version, LinkTimings timings) {
  MosquittoLibrary::EnsureStarted();
  KioskLink link;
  link.m_thread =
      std::make_shared<KioskLinkThread>(std::move(settings), std::move(version), timings);
  // The thread holds its own share, so its state outlives an owner that stopped waiting.
  link.m_thread->thread = std::thread([state = link.m_thread] { state->Run(); });
  return link;
}

void KioskLink::Stop(std::chrono::milliseconds stopWait) {
  if (m_thread == nullptr) return;
  // Taking the pointer out first makes IsRunning false at once and turns a second Stop, such as
  // the destructor's, into a no-op.
  const std::shared_ptr<KioskLinkThread> thread = std::move(m_thread);
  thread->RequestStop();
  if (thread->WaitEnded(stopWait)) {
    // Setting m_ended is nearly the last thing Run does, so the join is short.
    thread->thread.join();
  } else {
    Log("the broker connection did not end in time; left to end by itself");
    // A std::thread destroyed while joinable terminates the process. Once detached, the thread
    // keeps its state alive through its own share.
    thread->thread.detach();
  }
}

namespace {
KioskLink g_link;
}  // namespace

void StartFleetLink(const MqttSection& section, const std::string& version,
                    std::wstring_view computerName) {
  std::string problem;
  std::optional<MqttSettings> settings = MakeMqttSettings(section, computerName, &problem);
  if (!settings) {
    // An empty problem means that no Broker is set, which is a normal setup and not worth a log
    // line.
    if (!problem.empty()) Log(problem + "; the kiosk stays off the broker");
    return;
  }
  g_link = KioskLink::Start(std::move(*settings), version);
}

void StopFleetLink() { g_link.Stop(); }

}  // namespace fleet
