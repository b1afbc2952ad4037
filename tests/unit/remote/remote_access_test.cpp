// The pieces of fleet control that need no socket: which senders the allow-list lets in, the
// status reply's text, and the reply rate limit.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "remote/allow_list.h"
#include "remote/rate_limit.h"
#include "remote/status_report.h"

namespace {

constexpr std::uint32_t Ip(unsigned a, unsigned b, unsigned c, unsigned d) {
  return (a << 24) | (b << 16) | (c << 8) | d;
}

TEST(AllowList, AddressesRangesAndMalformedEntries) {
  struct Case {
    const wchar_t* setting;
    std::vector<std::uint32_t> allowed;
    std::vector<std::uint32_t> refused;
    // The malformed entries as Parse hands them back: in the order of the setting and without the
    // blanks around them.
    std::vector<std::wstring> rejected;
  };
  const Case cases[] = {
      {L"", {Ip(10, 1, 2, 3), Ip(127, 0, 0, 1)}, {}, {}},
      {L" , ,", {Ip(10, 1, 2, 3)}, {}, {}},  // names nothing: everyone, as without the key
      {L"10.0.0.5", {Ip(10, 0, 0, 5)}, {Ip(10, 0, 0, 6), Ip(127, 0, 0, 1)}, {}},
      {L" 10.0.0.0/24 , 192.168.1.7 ",
       {Ip(10, 0, 0, 0), Ip(10, 0, 0, 255), Ip(192, 168, 1, 7)},
       {Ip(10, 0, 1, 0), Ip(192, 168, 1, 8)},
       {}},
      {L"10.0.0.77/24", {Ip(10, 0, 0, 1)}, {Ip(10, 0, 1, 1)}, {}},  // host bits ignored
      {L"0.0.0.0/0", {Ip(1, 2, 3, 4), Ip(255, 255, 255, 255)}, {}, {}},
      {L"127.0.0.1/32", {Ip(127, 0, 0, 1)}, {Ip(127, 0, 0, 2)}, {}},
      {L"10.0.0.1, 300.1.1.1, 10.0.0/8, 10.0.0.1/33, 10.0.0.1/, a.b.c.d, 10.0.0.-1, 1.2.3.4.5",
       {Ip(10, 0, 0, 1)},
       {Ip(10, 0, 0, 2)},
       {L"300.1.1.1", L"10.0.0/8", L"10.0.0.1/33", L"10.0.0.1/", L"a.b.c.d", L"10.0.0.-1",
        L"1.2.3.4.5"}},
      // Only malformed entries: a typo must not open the kiosk to everyone.
      {L"10.0.0.256", {}, {Ip(10, 0, 0, 1), Ip(127, 0, 0, 1)}, {L"10.0.0.256"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.setting)));
    std::vector<std::wstring> rejected;
    const remote::AllowList list = remote::AllowList::Parse(c.setting, &rejected);
    for (std::uint32_t address : c.allowed) EXPECT_TRUE(list.Allows(address)) << address;
    for (std::uint32_t address : c.refused) EXPECT_FALSE(list.Allows(address)) << address;
    EXPECT_EQ(rejected, c.rejected);
  }
}

TEST(StatusReport, EveryFieldInOrder) {
  remote::KioskStatus status;
  status.state = L"standby";
  status.clip = L"red.mpg";
  status.slot = 1;
  status.paused = false;
  status.volume = 60;
  status.presence = false;
  status.lastTriggerS = 12;
  status.uptimeS = 3600;
  status.playingS = 58;
  status.failedClips = 0;
  status.framesDrawn = 1740;
  status.uiDelayMs = 12;
  // The health keys come last: a reader of the first eleven keys keeps working.
  EXPECT_EQ(remote::FormatStatus(status),
            "orvanta=1;state=standby;clip=red.mpg;slot=1;paused=0;volume=60;presence=0;"
            "last_trigger_s=12;uptime_s=3600;playing_s=58;failed_clips=0;frames_drawn=1740;"
            "ui_delay_ms=12");
  // A negative count goes into the reply as it is, neither clamped to 0 nor left out.
  status.framesDrawn = -1;
  EXPECT_NE(remote::FormatStatus(status).find(";frames_drawn=-1;"), std::string::npos);
  // A status nobody filled in still gives every key. Its last_trigger_s is -1, since 0 would read
  // as a trigger within the current second.
  EXPECT_EQ(remote::FormatStatus({}),
            "orvanta=1;state=dialog;clip=;slot=0;paused=0;volume=0;presence=0;last_trigger_s=-1;"
            "uptime_s=0;playing_s=0;failed_clips=0;frames_drawn=0;ui_delay_ms=0");
}

TEST(StatusReport, ClipNamesAreUtf8EscapedAndCutToFit) {
  remote::KioskStatus status;
  // The semicolon and the equals sign would split the reply's fields and the line break its line,
  // so they become %3B, %3D and %0A. The percent sign itself must become %25, or a reader could
  // not tell it from an escape.
  status.clip = L"感应;a=b%\n.mp4";
  const std::string reply = remote::FormatStatus(status);
  EXPECT_NE(reply.find("clip=\xE6\x84\x9F\xE5\xBA\x94%3Ba%3Db%25%0A.mp4;"), std::string::npos)
      << reply;

  // One filler of each kind: one byte, three bytes in UTF-8, and one character that grows to three
  // bytes when escaped. 600 of any of them are too long for the reply, so the clip name has to be
  // cut.
  for (const wchar_t filler : {L'x', L'视', L';'}) {
    status.clip = std::wstring(600, filler);
    const std::string longReply = remote::FormatStatus(status);
    EXPECT_LE(longReply.size(), remote::kStatusReplyMax);
    // The cut must not take more than it needs: the reply has to end up within 8 bytes of the
    // maximum.
    EXPECT_GT(longReply.size(), remote::kStatusReplyMax - 9);
    EXPECT_NE(longReply.find(";slot=0;"), std::string::npos) << "the fields after the clip stay";
    // Never cut inside a character or an escape.
    const std::string clip = longReply.substr(
        longReply.find("clip=") + 5, longReply.find(";slot=") - longReply.find("clip=") - 5);
    // A cut inside a three-byte unit would leave a remainder of 1 or 2. One-byte characters may
    // end at any length, so they are left out.
    if (filler != L'x') {
      EXPECT_EQ(clip.size() % 3, 0u);  // three bytes per character, or per %3B
    }
  }
}

TEST(RateLimit, AtMostTheLimitInAnyOneSecond) {
  using namespace std::chrono_literals;
  remote::RateLimit limit(20);
  // The limiter is given its time by the caller, so the test works with made-up moments and never
  // has to sleep.
  const auto t0 = remote::RateLimit::Clock::time_point{} + 1h;
  int allowed = 0;
  for (int i = 0; i < 100; ++i) allowed += limit.Allow(t0 + i * 1ms) ? 1 : 0;
  // The calls come 1 ms apart, so those at 0 to 19 ms pass and the 80 after them are refused.
  EXPECT_EQ(allowed, 20);
  EXPECT_EQ(limit.Refused(), 80);
  EXPECT_FALSE(limit.Allow(t0 + 999ms));
  EXPECT_TRUE(limit.Allow(t0 + 1000ms));  // the first one has left the window
  // Only the call made at t0 has left the window, and the line above took its place. The one from
  // 1 ms is 999 ms old and still counts.
  EXPECT_FALSE(limit.Allow(t0 + 1000ms));
}

}  // namespace
