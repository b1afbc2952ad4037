// libmosquitto as this build links it: the release Debian ships, TLS and threading compiled in,
// and one message published and received through the loopback broker of the test fixture.
#include <mosquitto.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <string>

namespace {

class MqttLibrary : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(mosquitto_lib_init(), MOSQ_ERR_SUCCESS); }
  static void TearDownTestSuite() { mosquitto_lib_cleanup(); }
};

TEST_F(MqttLibrary, VersionIsTheDebianRelease) {
  int major = -1;
  int minor = -1;
  int revision = -1;
  const int number = mosquitto_lib_version(&major, &minor, &revision);
  const std::string version =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
  EXPECT_EQ(version, ORV_TEST_MOSQUITTO_VERSION);
  // The Debian package version is the upstream release plus Debian's revision.
  EXPECT_EQ(std::string(ORV_TEST_MOSQUITTO_DEB_VERSION).rfind(version + "-", 0), 0u)
      << "Debian version " << ORV_TEST_MOSQUITTO_DEB_VERSION;
  // The header the code compiles against matches the library it links.
  EXPECT_EQ(number, LIBMOSQUITTO_VERSION_NUMBER);
}

TEST_F(MqttLibrary, ClientIsCreatedAndDestroyed) {
  mosquitto* client = mosquitto_new("orvanta-library-test", true, nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311),
            MOSQ_ERR_SUCCESS);
  mosquitto_destroy(client);
}

// Without TLS every TLS setter answers MOSQ_ERR_NOT_SUPPORTED; with it, the CA file is opened.
TEST_F(MqttLibrary, TlsIsCompiledIn) {
  mosquitto* client = mosquitto_new(nullptr, true, nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(mosquitto_tls_set(client, "no-such-ca-file.pem", nullptr, nullptr, nullptr, nullptr),
            MOSQ_ERR_INVAL);
  const char* ca = "mqtt_library_test_ca.pem";
  {
    std::ofstream file(ca);
    file << "placeholder: the library only checks that the file opens until it connects\n";
  }
  EXPECT_EQ(mosquitto_tls_set(client, ca, nullptr, nullptr, nullptr, nullptr), MOSQ_ERR_SUCCESS);
  EXPECT_EQ(mosquitto_tls_opts_set(client, 1, "tlsv1.2", nullptr), MOSQ_ERR_SUCCESS);
  std::remove(ca);
  mosquitto_destroy(client);
}

// Without threading support mosquitto_loop_start answers MOSQ_ERR_NOT_SUPPORTED. A loop thread
// that never saw a connect waits for one; on Windows a forced stop cannot cancel that wait
// (winpthreads finds no cancellation point in it), so it is stopped the way the client code must
// stop it on both targets: disconnect first, then mosquitto_loop_stop(client, false).
TEST_F(MqttLibrary, LoopThreadStartsAndStops) {
  mosquitto* client = mosquitto_new(nullptr, true, nullptr);
  ASSERT_NE(client, nullptr);
  ASSERT_EQ(mosquitto_loop_start(client), MOSQ_ERR_SUCCESS);
  EXPECT_EQ(mosquitto_loop_start(client), MOSQ_ERR_INVAL);  // one loop thread per client
  EXPECT_EQ(mosquitto_disconnect(client), MOSQ_ERR_NO_CONN);
  EXPECT_EQ(mosquitto_loop_stop(client, false), MOSQ_ERR_SUCCESS);
  mosquitto_destroy(client);
}

// What the callbacks of the round trip saw, handed from the loop thread to the test.
struct RoundTrip {
  std::mutex mutex;
  std::condition_variable changed;
  std::string topic;
  std::string payload;
  int connect_rc = -1;
  int subscribe_rc = -1;
  int publish_rc = -1;
  bool subscribed = false;
  std::string received;
  bool done = false;
};

void on_connect(mosquitto* client, void* user, int rc) {
  auto* trip = static_cast<RoundTrip*>(user);
  std::lock_guard<std::mutex> lock(trip->mutex);
  trip->connect_rc = rc;
  if (rc == 0) {
    trip->subscribe_rc = mosquitto_subscribe(client, nullptr, trip->topic.c_str(), 1);
  }
  trip->changed.notify_all();
}

void on_subscribe(mosquitto* client, void* user, int, int, const int*) {
  auto* trip = static_cast<RoundTrip*>(user);
  std::lock_guard<std::mutex> lock(trip->mutex);
  trip->subscribed = true;
  trip->publish_rc = mosquitto_publish(client, nullptr, trip->topic.c_str(),
                                       static_cast<int>(trip->payload.size()),
                                       trip->payload.data(), 1, false);
  trip->changed.notify_all();
}

void on_message(mosquitto*, void* user, const mosquitto_message* message) {
  auto* trip = static_cast<RoundTrip*>(user);
  std::lock_guard<std::mutex> lock(trip->mutex);
  trip->received.assign(static_cast<const char*>(message->payload),
                        static_cast<std::size_t>(message->payloadlen));
  trip->done = true;
  trip->changed.notify_all();
}

TEST_F(MqttLibrary, MessageRoundTripThroughLoopbackBroker) {
  std::ifstream port_file("mqtt_library_broker/port");
  int port = 0;
  if (!(port_file >> port)) {
    GTEST_SKIP() << "no test broker (Debian package mosquitto) was started";
  }

  std::random_device random;
  const std::string tag = std::to_string(random());
  RoundTrip trip;
  trip.topic = "orvanta-test/mqtt-library/" + tag;
  trip.payload = "hello " + tag;

  mosquitto* client = mosquitto_new(nullptr, true, &trip);
  ASSERT_NE(client, nullptr);
  mosquitto_connect_callback_set(client, on_connect);
  mosquitto_subscribe_callback_set(client, on_subscribe);
  mosquitto_message_callback_set(client, on_message);
  ASSERT_EQ(mosquitto_connect(client, "127.0.0.1", port, 10), MOSQ_ERR_SUCCESS);
  ASSERT_EQ(mosquitto_loop_start(client), MOSQ_ERR_SUCCESS);

  {
    std::unique_lock<std::mutex> lock(trip.mutex);
    const bool arrived =
        trip.changed.wait_for(lock, std::chrono::seconds(20), [&] { return trip.done; });
    EXPECT_EQ(trip.connect_rc, 0);
    EXPECT_EQ(trip.subscribe_rc, MOSQ_ERR_SUCCESS);
    EXPECT_TRUE(trip.subscribed);
    EXPECT_EQ(trip.publish_rc, MOSQ_ERR_SUCCESS);
    EXPECT_TRUE(arrived) << "no message back from the broker on port " << port;
    EXPECT_EQ(trip.received, trip.payload);
  }

  EXPECT_EQ(mosquitto_disconnect(client), MOSQ_ERR_SUCCESS);
  EXPECT_EQ(mosquitto_loop_stop(client, false), MOSQ_ERR_SUCCESS);
  mosquitto_destroy(client);
}

}  // namespace
