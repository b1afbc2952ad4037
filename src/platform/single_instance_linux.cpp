// Linux: the single-instance flag is an exclusive flock on
// $XDG_RUNTIME_DIR/<exe name>-<hash of the real exe path>.lock, held for the life of the
// process. Without a runtime folder the lock goes into /tmp/orvanta-<uid>, a folder only this
// user can write: a shared name in /tmp could be taken by another user and stop the program. The
// kernel drops the lock when the process ends, however it ends; the descriptor is close-on-exec so
// programs started by us do not keep it.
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

// A real folder (not a link) of this user that nobody else can write into.
bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Empty when no private folder can be had.
std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) return runtime;
  const std::string fallback = "/tmp/orvanta-" + std::to_string(getuid());
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(fallback) ? fallback : std::string{};
}

std::string LockPathFor(const std::string& exe) {
  const std::string folder = LockFolder();
  if (folder.empty()) return {};
  char hash[17];
  std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(Fnv1a64(exe)));
  return folder + "/" + exe.substr(exe.rfind('/') + 1) + "-" + hash + ".lock";
}

// The descriptor that holds the lock; deliberately never closed.
int g_heldLock = -1;

}  // namespace

namespace platform {

bool TestAndSetInstanceFlag() {
  if (g_heldLock >= 0) return true;  // set before, by this process
  const std::string exe = RealExecutablePath();
  if (exe.empty()) return false;
  const std::string lockPath = LockPathFor(exe);
  if (lockPath.empty()) return false;
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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

void ReleaseInstanceFlag() {}

}  // namespace platform
