// Linux: reading settings-file bytes and replacing them atomically (temp file, fsync, rename).
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/file_handle.h"
#include "config/profile_file.h"

namespace profile {
namespace {

using _FILE::FileHandle;

std::atomic<MidWriteHook> g_midWriteHook{nullptr};

FileHandle OpenFile(const std::string& path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return FileHandle(fd);
}

int Fd(const FileHandle& handle) { return static_cast<int>(handle.Get()); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file a write must replace: the target of a symbolic link, else path itself.
std::string ResolveTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new, exclusively created file beside target; its name is returned in tempPath.
FileHandle CreateTempBeside(const std::string& target, mode_t mode, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  const std::string stem =
      FolderOf(target) + "/." + NameOf(target) + ".tmp-" + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = stem + std::to_string(counter++);
    FileHandle handle = OpenFile(tempPath, O_WRONLY | O_CREAT | O_EXCL, mode);
    if (handle.IsValid() || errno != EEXIST) return handle;
  }
  return FileHandle();
}

void SyncFolder(const std::string& folder) {
  const FileHandle handle = OpenFile(folder, O_RDONLY | O_DIRECTORY);
  if (handle.IsValid()) fsync(Fd(handle));
}

}  // namespace

void SetMidWriteHookForTesting(MidWriteHook hook) { g_midWriteHook.store(hook); }

ReadResult ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
  const FileHandle handle = OpenFile(path, O_RDONLY | O_NONBLOCK);
  if (!handle.IsValid())
    return errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kError;
  struct stat info {};
  if (fstat(Fd(handle), &info) != 0) return ReadResult::kError;
  if (!S_ISREG(info.st_mode) || info.st_size > kMaxSettingsFileBytes) return ReadResult::kRefused;
  char chunk[65536];
  while (true) {
    const ssize_t got = read(Fd(handle), chunk, sizeof(chunk));
    if (got < 0) {
      if (errno == EINTR) continue;
      return ReadResult::kError;
    }
    if (got == 0) return ReadResult::kOk;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  const std::string target = ResolveTarget(path);
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && (!S_ISREG(existing.st_mode) || access(target.c_str(), W_OK) != 0)) return false;

  std::string tempPath;
  FileHandle temp = CreateTempBeside(target, exists ? (existing.st_mode & 07777) : 0666, tempPath);
  if (!temp.IsValid()) return false;
  bool ok = true;
  if (exists) {
    // The umask must not narrow an existing file's permissions; the owner stays if we may.
    ok = fchmod(Fd(temp), existing.st_mode & 07777) == 0;
    if (fchown(Fd(temp), existing.st_uid, existing.st_gid) != 0) {
      // Only the superuser may give a file away; the writer then owns the new file.
    }
  }
  const std::size_t half = bytes.size() / 2;
  ok = ok && WriteAll(Fd(temp), bytes.substr(0, half));
  if (const MidWriteHook hook = g_midWriteHook.load()) hook();
  ok = ok && WriteAll(Fd(temp), bytes.substr(half)) && fsync(Fd(temp)) == 0;
  ok = close(static_cast<int>(temp.Release())) == 0 && ok;
  ok = ok && rename(tempPath.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(tempPath.c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

}  // namespace profile
