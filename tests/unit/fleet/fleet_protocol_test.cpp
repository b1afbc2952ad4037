// What kiosks and consoles say to each other on the broker: topics, commands and answers,
// the status both ways (JSON on the broker, key=value over UDP), and the reconnect waits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "fleet/fleet_command.h"
#include "fleet/reconnect_backoff.h"
#include "fleet/status_json.h"
#include "fleet/topics.h"
#include "remote/status_report.h"

namespace {

TEST(FleetTopics, KioskTopicsAndConsoleTargets) {
  const fleet::KioskTopics topics = fleet::TopicsFor("hall-b-3", "hall-b");
  EXPECT_EQ(topics.status, "orvanta/hall-b-3/status");
  EXPECT_EQ(topics.online, "orvanta/hall-b-3/online");
  EXPECT_EQ(topics.ack, "orvanta/hall-b-3/ack");
  EXPECT_EQ(topics.command, "orvanta/hall-b-3/cmd");
  EXPECT_EQ(topics.groupCommand, "orvanta/group/hall-b/cmd");
  EXPECT_EQ(topics.allCommand, "orvanta/all/cmd");
  // A kiosk without a group gets an empty group topic, not one with an empty level such as
  // `orvanta/group//cmd`.
  EXPECT_EQ(fleet::TopicsFor("k", "").groupCommand, "");

  struct Case {
    const char* target;
    const char* topic;
  };
  // An empty topic means the target is refused. A slash would add a topic level, and `+` and `#`
  // are MQTT wildcards, which may not appear in a topic that is published to. `group` without its
  // colon is refused and not taken for a kiosk id.
  for (const Case& c : {Case{"k1", "orvanta/k1/cmd"}, Case{"all", "orvanta/all/cmd"},
                        Case{"group:hall-b", "orvanta/group/hall-b/cmd"}, Case{"group:", ""},
                        Case{"group", ""}, Case{"a/b", ""}, Case{"k+", ""}, Case{"#", ""},
                        Case{"", ""}}) {
    EXPECT_EQ(fleet::CommandTopicFor(c.target), c.topic) << c.target;
  }
  // The id comes back only when the prefix, the number of levels and the last level all fit; in
  // each other case here the result is empty.
  EXPECT_EQ(fleet::KioskIdOfTopic("orvanta/k1/status", "status"), "k1");
  EXPECT_EQ(fleet::KioskIdOfTopic("orvanta/k1/online", "status"), "");
  EXPECT_EQ(fleet::KioskIdOfTopic("orvanta/group/g/cmd", "status"), "");
  EXPECT_EQ(fleet::KioskIdOfTopic("other/k1/status", "status"), "");
  // 65 characters are too many for an id. Letters outside ASCII are accepted, control characters
  // such as a tab are not.
  EXPECT_FALSE(fleet::IsKioskId(std::string(65, 'x')));
  EXPECT_TRUE(fleet::IsKioskId("展厅-1"));
  EXPECT_FALSE(fleet::IsKioskId("tab\there"));
}

TEST(FleetCommand, BareWordsAndJsonWithRequestIds) {
  struct Case {
    const char* payload;
    const char* id;
    RemoteCommand code;
    int value;
    const char* refusal;
  };
  // Both payload forms lead to the same command codes; only JSON can carry a request id, and a
  // numeric id becomes text (7 gives "7"). When the command is refused but the id was readable, as
  // in r3 to r5, the id is kept beside the refusal. An id of the wrong type or a broken object
  // leaves it empty, and the code is then `RC_OTHER` even where `stop` was named.
  const Case cases[] = {
      {"stop", "", RC_STOP, 0, ""},
      {"VolumnSet|40", "", RC_VOLUME_SET, 40, ""},
      {R"({"id":"r1","cmd":"stop"})", "r1", RC_STOP, 0, ""},
      {R"( {"cmd":"play|3","id":7} )", "7", RC_PLAY, 3, ""},
      {R"({"id":"r2","cmd":"status"})", "r2", RC_STATUS, 0, ""},
      {R"({"id":"r3","cmd":"dance"})", "r3", RC_OTHER, 0, "unknown command"},
      {"dance", "", RC_OTHER, 0, "unknown command"},
      {R"({"id":"r4"})", "r4", RC_OTHER, 0, "no cmd"},
      {R"({"id":"r5","cmd":5})", "r5", RC_OTHER, 0, "no cmd"},
      {R"({"id":["x"],"cmd":"stop"})", "", RC_OTHER, 0, "the id is not text"},
      {R"({"id":"r6","cmd":"stop")", "", RC_OTHER, 0, "not a command"},
  };
  for (const Case& c : cases) {
    const fleet::FleetCommand command = fleet::ParseFleetCommand(c.payload);
    EXPECT_EQ(command.requestId, c.id) << c.payload;
    EXPECT_EQ(command.command.code, c.code) << c.payload;
    EXPECT_EQ(command.command.value, c.value) << c.payload;
    EXPECT_EQ(command.refusal, c.refusal) << c.payload;
  }
  // A command no datagram could carry is refused here too.
  const fleet::FleetCommand longOne =
      fleet::ParseFleetCommand(R"({"id":"x","cmd":")" + std::string(101, 'a') + R"("})");
  // 101 letters are one byte over the limit. The refusal names the length and not an unknown
  // command, so the length is tested before the word is looked up.
  EXPECT_EQ(longOne.refusal, "command longer than 100 bytes");
}

// Writer and reader are checked against each other, so a key renamed on one side alone fails here.
// An empty reason passed to `AckJson` means success; with a reason, `ok` reads back false.
TEST(FleetCommand, AnswersReadBackAsWritten) {
  fleet::Ack ack;
  ASSERT_TRUE(fleet::ParseAck(fleet::AckJson("r1", "k1", ""), &ack));
  EXPECT_EQ(ack.requestId, "r1");
  EXPECT_EQ(ack.kioskId, "k1");
  EXPECT_TRUE(ack.ok);
  ASSERT_TRUE(fleet::ParseAck(fleet::AckJson("r2", "k2", "unknown command"), &ack));
  EXPECT_FALSE(ack.ok);
  EXPECT_EQ(ack.reason, "unknown command");
  EXPECT_FALSE(fleet::ParseAck(R"({"id":"r1"})", &ack));
  EXPECT_FALSE(fleet::ParseAck("ok", &ack));
  // The quote inside the id must be escaped on writing and restored on reading, or it would end
  // the JSON string early.
  const fleet::FleetCommand sent = fleet::ParseFleetCommand(fleet::CommandJson("q\"1", "stop"));
  EXPECT_EQ(sent.requestId, "q\"1");
  EXPECT_EQ(sent.command.code, RC_STOP);
}

// The clip name holds `;`, `=` and `%` on purpose, since such characters can collide with a
// key=value text and its escapes. The numbers all differ, so two fields swapped by a writer or
// reader show up as a mismatch.
remote::KioskStatus SampleStatus() {
  remote::KioskStatus s;
  s.state = L"sensor";
  s.clip = L"感应;视频=1%.mp4";
  s.slot = 2;
  s.paused = true;
  s.volume = 60;
  s.presence = true;
  s.lastTriggerS = 3;
  s.uptimeS = 3600;
  s.playingS = 12;
  s.failedClips = 1;
  s.framesDrawn = 300;
  s.uiDelayMs = 9;
  return s;
}

// `ShowsTheSame` leaves out the running counters, so they are compared one by one here. Together
// the two parts cover all twelve fields that `SampleStatus` sets; a new status field needs a check
// in one of them.
void ExpectSameStatus(const remote::KioskStatus& a, const remote::KioskStatus& b) {
  EXPECT_TRUE(fleet::ShowsTheSame(a, b));
  EXPECT_EQ(a.lastTriggerS, b.lastTriggerS);
  EXPECT_EQ(a.uptimeS, b.uptimeS);
  EXPECT_EQ(a.playingS, b.playingS);
  EXPECT_EQ(a.framesDrawn, b.framesDrawn);
  EXPECT_EQ(a.uiDelayMs, b.uiDelayMs);
}

// One record goes through both formats and must come back equal. Only the JSON form carries the
// kiosk id, group, version and send time; the datagram holds the bare status.
TEST(FleetStatus, JsonAndDatagramReplyBothReadBackWhole) {
  const fleet::StatusRecord record{"k1", "hall-b", "1.0.0", 1700000000, SampleStatus()};
  const std::optional<fleet::StatusRecord> json = fleet::ParseStatusJson(fleet::StatusToJson(record));
  ASSERT_TRUE(json);
  EXPECT_EQ(json->kioskId, "k1");
  EXPECT_EQ(json->group, "hall-b");
  EXPECT_EQ(json->version, "1.0.0");
  EXPECT_EQ(json->sentAt, 1700000000);
  ExpectSameStatus(json->status, record.status);

  remote::KioskStatus udp;
  ASSERT_TRUE(remote::ParseStatus(remote::FormatStatus(record.status), &udp));
  ExpectSameStatus(udp, record.status);

  EXPECT_FALSE(fleet::ParseStatusJson(R"({"state":"standby"})"));  // whose?
  EXPECT_FALSE(fleet::ParseStatusJson("[1,2]"));
  EXPECT_FALSE(remote::ParseStatus("state=standby", &udp));
  // Keys of a newer kiosk are passed over, missing ones keep their defaults.
  const auto newer = fleet::ParseStatusJson(R"({"kiosk":"k9","state":"wait","future":[1]})");
  ASSERT_TRUE(newer);
  EXPECT_EQ(newer->status.state, L"wait");
  EXPECT_EQ(newer->status.framesDrawn, 0);
}

TEST(FleetStatus, OnlyWhatTheScreenShowsCountsAsAChange) {
  const remote::KioskStatus base = SampleStatus();
  remote::KioskStatus later = base;
  later.uptimeS += 30;
  later.playingS += 30;
  later.framesDrawn += 750;
  later.uiDelayMs = 40;
  // Uptime, playing time, frame count and UI delay have all moved, yet the two count as the same,
  // because these values change while the screen shows nothing new.
  EXPECT_TRUE(fleet::ShowsTheSame(base, later));
  // The unary plus turns each lambda into a plain function pointer. Without it every lambda has
  // its own type and the braced list could not be deduced.
  for (auto change : {+[](remote::KioskStatus& s) { s.state = L"standby"; },
                      +[](remote::KioskStatus& s) { s.clip = L"other.mp4"; },
                      +[](remote::KioskStatus& s) { s.slot = 3; },
                      +[](remote::KioskStatus& s) { s.paused = false; },
                      +[](remote::KioskStatus& s) { s.volume = 70; },
                      +[](remote::KioskStatus& s) { s.presence = false; },
                      +[](remote::KioskStatus& s) { s.failedClips = 2; }}) {
    // A fresh copy for each change, so that one field alone has to make the difference.
    remote::KioskStatus changed = base;
    change(changed);
    EXPECT_FALSE(fleet::ShowsTheSame(base, changed));
  }
}

// Each wait lies between half of the current base and the whole of it: the third call has base
// 4000 and may return 2000 to 4000 ms. From the fifth call on the base stays at 16000.
TEST(ReconnectBackoff, DoublesToItsCapWithJitterAndStartsAgainAfterASuccess) {
  using std::chrono::milliseconds;
  fleet::ReconnectBackoff backoff(milliseconds(1000), milliseconds(16000), 42);
  const long long bases[] = {1000, 2000, 4000, 8000, 16000, 16000, 16000};
  for (const long long base : bases) {
    const long long wait = backoff.Next().count();
    EXPECT_GE(wait, base / 2);
    EXPECT_LE(wait, base);
  }
  backoff.Reset();
  // This bound proves the reset: without it the next wait would be at least 8000 ms.
  EXPECT_LE(backoff.Next().count(), 1000);
  // Kiosks with other seeds do not all wait the same: a fleet does not come back in step.
  std::set<long long> waits;
  // The third wait of each seed is compared, where the base is 4000. More than 10 different values
  // among 20 seeds are enough; a few may coincide.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    fleet::ReconnectBackoff one(milliseconds(1000), milliseconds(16000), seed);
    one.Next();
    one.Next();
    waits.insert(one.Next().count());
  }
  EXPECT_GT(waits.size(), 10u);
}

}  // namespace
