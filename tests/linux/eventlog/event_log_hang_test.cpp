// A disk that does not answer: the log file is a named pipe nobody reads yet, so the writer
// thread hangs opening it. A flush with a limit gives up; the lines are written once the
// "disk" answers.
#include <chrono>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "eventlog/event_log.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(EventLogHang, AFlushWithALimitGivesUpAndTheLinesComeLater) {
  const fs::path dir = fs::temp_directory_path() / "orv_eventlog_hang";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "orvanta.log";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

  eventlog::Open(path);
  eventlog::Write(L"scheduled power-off");
  EXPECT_FALSE(eventlog::Flush(50ms));

  // The reader answers: the writer's open returns and the line arrives.
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(eventlog::Flush(10s));
  std::string received;
  pollfd ready{reader, POLLIN, 0};
  while (received.find('\n') == std::string::npos && ::poll(&ready, 1, 10000) > 0) {
    char buffer[256];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  eventlog::Close();  // before the reader goes: a pipe without a reader would kill the writer
  ::close(reader);
  EXPECT_NE(received.find(" scheduled power-off\n"), std::string::npos) << received;
  fs::remove_all(dir);
}

}  // namespace
