// Linux, every build without ORV_REAL_POWER_OFF: the power service only records each call
// as a line in the file named by ORV_POWER_OFF_MARKER, so the real program can be tested
// end to end without switching anything off.
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "power_service_backend.h"

namespace platform::detail {
namespace {

void AppendMarkerLine(std::string_view line) {
  const char* marker = std::getenv("ORV_POWER_OFF_MARKER");
  if (marker == nullptr || marker[0] == '\0') return;
  const int fd = open(marker, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string text(line);
  text += '\n';
  // One write with O_APPEND: a line is never split or interleaved.
  [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
  close(fd);
}

class RecordingPowerService final : public PowerService {
 public:
  void EnableShutdownPrivilege() override { AppendMarkerLine("EnableShutdownPrivilege"); }
  void RequestPowerOff() override { AppendMarkerLine("RequestPowerOff"); }
};

}  // namespace

PowerService& BuildPowerService() {
  static RecordingPowerService service;
  return service;
}

}  // namespace platform::detail
