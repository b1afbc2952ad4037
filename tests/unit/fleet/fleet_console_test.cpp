// orvanta-fleet's command line and its table of kiosks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_options.h"
#include "fleet_table.h"

namespace {

using fleet::console::Action;

// The first command line puts options on both sides of the action, so `--timeout 2.5` after `send
// group:hall-b stop` must still be read as an option and not as a further argument of `send`.
TEST(FleetConsoleOptions, ActionsAndOptions) {
  std::string error;
  auto options = fleet::console::ParseOptions(
      {"--broker", "mqtts://b:8883", "--ca", "ca.crt", "send", "group:hall-b", "stop",
       "--timeout", "2.5"},
      &error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->action, Action::kSend);
  EXPECT_EQ(options->target, "group:hall-b");
  EXPECT_EQ(options->command, "stop");
  EXPECT_EQ(options->broker, "mqtts://b:8883");
  EXPECT_EQ(options->caFile, "ca.crt");
  EXPECT_DOUBLE_EQ(options->timeoutSeconds, 2.5);

  options = fleet::console::ParseOptions({"--udp", "--to", "10.0.0.5:9010", "--to", "10.0.0.6",
                                          "--port", "9005", "watch", "--for", "3"},
                                         &error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->udp);
  EXPECT_EQ(options->action, Action::kWatch);
  EXPECT_EQ(options->udpTargets, (std::vector<std::string>{"10.0.0.5:9010", "10.0.0.6"}));
  EXPECT_EQ(options->udpPort, 9005);
  EXPECT_DOUBLE_EQ(options->watchSeconds, 3);

  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  // Each row pairs arguments with a fragment of the expected message. `send k1` fails because the
  // command word is missing, and a negative timeout is refused with the same words as text that is
  // no number.
  const Bad bad[] = {{{}, "no action"},
                     {{"send", "k1"}, "cannot understand"},
                     {{"list", "extra"}, "cannot understand"},
                     {{"dance"}, "cannot understand"},
                     {{"--broker"}, "needs a value"},
                     {{"--timeout", "soon", "list"}, "not a number"},
                     {{"--timeout", "-1", "list"}, "not a number"},
                     {{"--port", "70000", "list"}, "not a port"},
                     {{"--verbose", "list"}, "unknown option"}};
  for (const Bad& b : bad) {
    // Cleared so that a message left by the previous row cannot satisfy the search below.
    error.clear();
    EXPECT_FALSE(fleet::console::ParseOptions(b.args, &error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

// Each Chinese character takes two terminal columns, so `感应视频.mp4` is 4 * 2 + 4 = 12 columns wide,
// and CLIP is padded to 12 plus a gap of two. Padding by bytes or characters would shift the
// columns after it.
TEST(FleetConsoleTable, ColumnsLineUpWithWideNamesAndMissingStatuses) {
  fleet::console::KioskTable table;
  auto& a = table["hall-a"];
  a.online = "yes";
  a.hasStatus = true;
  a.record.status.state = L"sensor";
  a.record.status.clip = L"感应视频.mp4";
  a.record.status.framesDrawn = 1234;
  a.record.status.volume = 60;
  a.record.status.uptimeS = 3725;
  a.seenAt = 1000;
  table["b"].online = "no";  // known only by its last will
  // The second argument is the current time: 1042 - 1000 gives "42s ago". The uptime of 3725 s is
  // 1 h 2 min 5 s and prints as `1h02m`, without the seconds. Row `b` comes first although
  // `hall-a` was added first.
  const std::string text = fleet::console::FormatTable(table, 1042);
  EXPECT_EQ(text,
            "KIOSK   ONLINE  STATE   CLIP          FRAMES  VOLUME  UPTIME  LAST SEEN\n"
            "b       no      -       -             -       -       -       -\n"
            "hall-a  yes     sensor  感应视频.mp4  1234    60      1h02m   42s ago\n");
}

// At most the two largest units are shown, the second padded to two digits from hours upward:
// 18180 = 5 * 3600 + 3 * 60 gives `5h03m`, and 187200 = 2 * 86400 + 4 * 3600 gives `2d04h`. A
// negative duration prints as a dash.
TEST(FleetConsoleTable, Durations) {
  EXPECT_EQ(fleet::console::FormatDuration(-1), "-");
  EXPECT_EQ(fleet::console::FormatDuration(59), "59s");
  EXPECT_EQ(fleet::console::FormatDuration(192), "3m12s");
  EXPECT_EQ(fleet::console::FormatDuration(18180), "5h03m");
  EXPECT_EQ(fleet::console::FormatDuration(187200), "2d04h");
}

}  // namespace
