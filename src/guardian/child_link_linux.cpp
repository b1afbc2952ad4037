// Linux: the guarded child's end of the guardian's socket pair, and crashes. A fatal signal's
// default action already ends the process at once, so nothing is installed for crashes.
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>

#include "child_link.h"
#include "platform/utf8.h"

namespace guardian::detail {
namespace {

int g_link = -1;

}  // namespace

bool OpenLinkToGuardian() {
  const char* text = std::getenv(kPipeVariable);
  if (text == nullptr) return false;
  char* end = nullptr;
  errno = 0;
  const long fd = std::strtol(text, &end, 10);
  unsetenv(kPipeVariable);
  if (errno != 0 || end == text || *end != '\0' || fd < 0 || fd > 65535) return false;
  if (fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC) != 0) return false;
  g_link = static_cast<int>(fd);
  return true;
}

void SendToGuardian(char byte) {
  if (g_link < 0) return;
  // A full or closed socket drops the byte; no SIGPIPE for a guardian that is gone.
  (void)send(g_link, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void EndAtOnceOnCrash() {}

std::wstring TakeRestartReason() {
  const char* text = std::getenv(kReasonVariable);
  std::wstring reason = text != nullptr ? platform::FromUtf8(text) : std::wstring{};
  unsetenv(kReasonVariable);
  return reason;
}

}  // namespace guardian::detail
