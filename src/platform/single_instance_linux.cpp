// Linux: the single-instance flag is an exclusive flock on
// $XDG_RUNTIME_DIR/<exe name>-<hash of the real exe path>.lock (else /tmp), held for the life
// of the process. The kernel drops the lock when the process ends, however it ends; the
// descriptor is close-on-exec so programs started by us do not keep it.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/single_instance.h"

namespace {

std::string RealExecutablePath() {
  char buffer[PATH_MAX];
  if (realpath("/proc/self/exe", buffer) == nullptr) return {};
  return buffer;
}

std::uint64_t Fnv1a64(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 &&
      S_ISDIR(info.st_mode)) {
    return runtime;
  }
  return "/tmp";
}

std::string LockPathFor(const std::string& exe) {
  char hash[17];
  std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(Fnv1a64(exe)));
  return LockFolder() + "/" + exe.substr(exe.rfind('/') + 1) + "-" + hash + ".lock";
}

// The descriptor that holds the lock; deliberately never closed.
int g_heldLock = -1;

}  // namespace

namespace platform {

bool TestAndSetInstanceFlag() {
  if (g_heldLock >= 0) return true;  // set before, by this process
  const std::string exe = RealExecutablePath();
  if (exe.empty()) return false;
  const int fd = open(LockPathFor(exe).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock file we cannot use says nothing about another instance: let the program run.
  if (fd < 0) return false;
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const bool heldByAnother = errno == EWOULDBLOCK;
    close(fd);
    return heldByAnother;
  }
  g_heldLock = fd;
  return false;
}

}  // namespace platform
