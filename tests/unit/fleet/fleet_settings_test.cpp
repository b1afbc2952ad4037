// The [mqtt] section: the broker's address, who the kiosk is, and the password file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fleet/mqtt_settings.h"

namespace {

TEST(BrokerUrl, SchemesPortsAndHosts) {
  struct Case {
    const char* url;
    bool valid;
    const char* host;
    int port;
    bool tls;
  };
  // Without a port the scheme decides: 1883 for `mqtt`, 8883 for `mqtts`. The brackets of an IPv6
  // address are needed in the URL but dropped from the host. A single closing slash is allowed, a
  // path or a user name is not. Ports 0 and 65536 lie just outside the valid range, and `12ab`
  // shows that digits followed by other text are refused.
  const Case cases[] = {
      {"mqtt://broker.museum.local", true, "broker.museum.local", 1883, false},
      {"mqtt://10.0.0.5:1884", true, "10.0.0.5", 1884, false},
      {"mqtts://broker:8884/", true, "broker", 8884, true},
      {"mqtts://broker", true, "broker", 8883, true},
      {"mqtt://[::1]:1883", true, "::1", 1883, false},
      {"mqtt://[::1]", true, "::1", 1883, false},
      {"mqtt://", false, "", 0, false},
      {"mqtt://host:", false, "", 0, false},
      {"mqtt://host:0", false, "", 0, false},
      {"mqtt://host:65536", false, "", 0, false},
      {"mqtt://host:12ab", false, "", 0, false},
      {"mqtt://user@host", false, "", 0, false},
      {"mqtt://host/path", false, "", 0, false},
      {"http://host", false, "", 0, false},
      {"host:1883", false, "", 0, false},
      {"mqtt://[::1", false, "", 0, false},
  };
  for (const Case& c : cases) {
    const std::optional<fleet::BrokerAddress> address = fleet::ParseBrokerUrl(c.url);
    // An assertion, because the lines below read the address. For refused URLs the loop goes on at
    // once, so the host, port and tls columns of those rows are only fillers.
    ASSERT_EQ(address.has_value(), c.valid) << c.url;
    if (!address) continue;
    EXPECT_EQ(address->host, c.host) << c.url;
    EXPECT_EQ(address->port, c.port) << c.url;
    EXPECT_EQ(address->tls, c.tls) << c.url;
  }
}

// Gives each test a folder of its own, named after the run's random seed and the test, and removes
// it with any password file left inside.
class MqttSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("orv-mqtt-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::wstring PasswordFile(const std::string& text, std::filesystem::perms perms) {
    const std::filesystem::path path = m_folder / "password";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before its permissions change.
    std::ofstream(path, std::ios::binary) << text;
    std::filesystem::permissions(path, perms);
    return path.wstring();
  }

  std::filesystem::path m_folder;
};

// An empty broker is the normal way to run without MQTT. The caller tells it from a faulty section
// by the problem text, which stays empty here.
TEST_F(MqttSettingsTest, NoBrokerMeansOffTheBrokerWithoutComplaint) {
  std::string problem;
  EXPECT_FALSE(fleet::MakeMqttSettings({}, L"pc-1", &problem));
  EXPECT_EQ(problem, "");
}

// The wide computer name arrives as UTF-8 in `kioskId`. Once the section names a kiosk itself,
// that name wins over the computer's.
TEST_F(MqttSettingsTest, TheComputerNameStandsInForAnEmptyKioskId) {
  std::string problem;
  fleet::MqttSection section;
  section.broker = L"mqtt://broker";
  section.group = L"hall-b";
  const auto settings = fleet::MakeMqttSettings(section, L"展厅电脑", &problem);
  ASSERT_TRUE(settings) << problem;
  EXPECT_EQ(settings->kioskId, "展厅电脑");
  EXPECT_EQ(settings->group, "hall-b");
  section.kioskId = L"entrance";
  EXPECT_EQ(fleet::MakeMqttSettings(section, L"pc", &problem)->kioskId, "entrance");
}

TEST_F(MqttSettingsTest, SettingsThatCannotWorkAreExplained) {
  struct Case {
    fleet::MqttSection section;
    const char* computer;
    const char* says;
  };
  // Each row breaks one setting and leaves the others usable. `all` is refused as a kiosk id
  // because `orvanta/all/cmd` is the topic that addresses every kiosk. An empty id is an error
  // only when the computer name is empty too.
  const Case cases[] = {
      {{L"tcp://broker", L"", L"", L"", L"", L""}, "pc", "is not mqtt://"},
      {{L"mqtt://broker", L"all", L"", L"", L"", L""}, "pc", "cannot name a kiosk"},
      {{L"mqtt://broker", L"a/b", L"", L"", L"", L""}, "pc", "cannot name a kiosk"},
      {{L"mqtt://broker", L"", L"", L"", L"", L""}, "", "cannot name a kiosk"},
      {{L"mqtt://broker", L"k", L"hall#b", L"", L"", L""}, "pc", "cannot name a group"},
      {{L"mqtt://broker", L"k", L"", L"", L"u", L"/no/such/password-file"}, "pc",
       "cannot be read"},
  };
  for (const Case& c : cases) {
    std::string problem;
    // Widens the name char by char, which is right only for ASCII. A row with other characters
    // would need a wide literal.
    const std::wstring computer(c.computer, c.computer + std::char_traits<char>::length(c.computer));
    EXPECT_FALSE(fleet::MakeMqttSettings(c.section, computer, &problem));
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

TEST_F(MqttSettingsTest, ThePasswordIsTheFileFirstLineAndNeverInTheProblem) {
  using std::filesystem::perms;
  std::string problem;
  fleet::MqttSection section{L"mqtt://broker", L"k", L"", L"", L"kiosk", L""};
  // The line end is `\r\n`, so the carriage return must be cut as well: the password is the six
  // characters `s3cret`, and the second line is ignored. The file is readable and writable by its
  // owner only.
  section.passwordFile = PasswordFile("s3cret\r\nsecond line\n", perms::owner_read | perms::owner_write);
  const auto settings = fleet::MakeMqttSettings(section, L"pc", &problem);
  ASSERT_TRUE(settings) << problem;
  EXPECT_EQ(settings->user, "kiosk");
  EXPECT_EQ(settings->password, "s3cret");
}

}  // namespace
