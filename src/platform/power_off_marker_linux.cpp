// Linux: appends a line to the file named by ORV_POWER_OFF_MARKER, the power-off
// recorder's record.
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "power_off_marker.h"

namespace platform::detail {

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

}  // namespace platform::detail
