// The event log: lines on disk with their local time, the size cap with one previous file,
// and the throttle that keeps repeated events to one line per period.
#include "eventlog/event_log.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orv_eventlog_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = dir / "orvanta.log";
  }
  void TearDown() override {
    eventlog::Close();
    fs::remove_all(dir);
  }

  fs::path dir;
  fs::path path;
};

TEST_F(EventLogTest, EachEventIsOneTimedUtf8Line) {
  eventlog::Open(path);
  eventlog::Write(L"start 1.0");
  eventlog::Write(L"clip failed: 待机视频\\red.mp4\r\nsecond line");
  eventlog::Flush();

  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 2u);
  const std::regex stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (.*)$)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(lines[0], match, stamped)) << lines[0];
  EXPECT_EQ(match[1], "start 1.0");
  ASSERT_TRUE(std::regex_match(lines[1], match, stamped)) << lines[1];
  EXPECT_EQ(match[1],
            "clip failed: \xE5\xBE\x85\xE6\x9C\xBA\xE8\xA7\x86\xE9\xA2\x91\\red.mp4  second line");
}

TEST_F(EventLogTest, AFullFileBecomesThePreviousOneAndOnlyOneIsKept) {
  eventlog::Open(path, 200);
  for (int i = 0; i < 30; ++i) {
    eventlog::Write(L"event " + std::to_wstring(i));
    eventlog::Flush();  // one append per line, so the cap is checked at every line
  }
  eventlog::Close();

  EXPECT_LE(fs::file_size(path), 200u);
  fs::path previous = path;
  previous += ".1";
  ASSERT_TRUE(fs::exists(previous));
  EXPECT_LE(fs::file_size(previous), 200u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  // The newest line is in the current file, and nothing older than the previous file is kept.
  const auto current = ReadLines(path);
  ASSERT_FALSE(current.empty());
  EXPECT_NE(current.back().find("event 29"), std::string::npos);
  const auto old = ReadLines(previous);
  ASSERT_FALSE(old.empty());
  EXPECT_EQ(old.back().substr(20), "event " + std::to_string(29 - current.size()));
}

// A full file whose rename fails (here the ".1" name is taken by a folder that is not empty;
// on Windows it is mostly another program holding the old file open) takes no more lines:
// one line says so, the lines are counted as dropped, and the count reaches the log once the
// rename works again.
TEST_F(EventLogTest, AFullFileThatCannotBeRenamedStopsGrowingAndSaysSoOnce) {
  fs::path previous = path;
  previous += ".1";
  fs::create_directories(previous / "taken");
  eventlog::Open(path, 200);
  for (int i = 0; i < 30; ++i) {
    eventlog::Write(L"event " + std::to_wstring(i));
    eventlog::Flush();
  }
  const auto full = ReadLines(path);
  ASSERT_GE(full.size(), 2u);
  const std::size_t kept = full.size() - 1;  // the events before the cap, then the notice
  EXPECT_EQ(full[kept - 1].substr(20), "event " + std::to_string(kept - 1));
  EXPECT_NE(full[kept].find("rename to .1 failed"), std::string::npos) << full[kept];
  std::size_t eventBytes = 0;
  for (std::size_t i = 0; i < kept; ++i) eventBytes += full[i].size() + 1;
  EXPECT_LE(eventBytes, 200u);

  fs::remove_all(previous);
  eventlog::Write(L"after");
  eventlog::Close();
  const auto old = ReadLines(previous);
  EXPECT_EQ(old, full);
  const auto current = ReadLines(path);
  ASSERT_EQ(current.size(), 2u);
  EXPECT_EQ(current[0].substr(20), "after");
  EXPECT_EQ(current[1].substr(20), std::to_string(30 - kept) + " log lines dropped");
}

TEST_F(EventLogTest, NothingIsWrittenBeforeOpenOrAfterClose) {
  eventlog::Write(L"too early");
  eventlog::Open(path);
  eventlog::Write(L"kept");
  eventlog::Close();
  eventlog::Write(L"too late");
  eventlog::Flush();  // returns at once without a writer
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("kept"), std::string::npos);
}

TEST(EventLogThrottle, OneEventPerKeyAndPeriodWithTheHeldBackCount) {
  using namespace std::chrono_literals;
  eventlog::Throttle throttle(60s);
  const auto t0 = eventlog::Throttle::Clock::time_point{} + 1h;
  long long held = -1;
  EXPECT_TRUE(throttle.Allow(L"a", t0, &held));
  EXPECT_EQ(held, 0);
  EXPECT_FALSE(throttle.Allow(L"a", t0 + 1s));
  EXPECT_FALSE(throttle.Allow(L"a", t0 + 59s));
  EXPECT_TRUE(throttle.Allow(L"b", t0 + 59s));  // keys are apart
  EXPECT_TRUE(throttle.Allow(L"a", t0 + 60s, &held));
  EXPECT_EQ(held, 2);
}

}  // namespace
