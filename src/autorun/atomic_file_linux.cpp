// Linux: atomic file replacement by temporary file, fsync and rename.
#include "atomic_file_linux.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace feltrask::detail {
namespace {

// Owns one file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Reset(); }

  int get() const { return fd_; }
  // Closes now; 0 or the errno of close (a late write error can surface here).
  int Close() {
    if (fd_ < 0) return 0;
    return close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
  }

 private:
  void Reset() {
    if (fd_ >= 0) close(std::exchange(fd_, -1));
  }
  int fd_;
};

int WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int WriteAndFlush(FileDescriptor& file, std::string_view content) {
  if (const int error = WriteAll(file.get(), content); error != 0) return error;
  // Readable by the session's launcher like any other entry; the temporary file starts 0600.
  if (fchmod(file.get(), 0644) != 0) return errno;
  if (fsync(file.get()) != 0) return errno;
  return file.Close();
}

// Makes the rename itself durable; a failure here does not undo the written entry.
void FlushFolder(const std::string& folder) {
  FileDescriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) fsync(dir.get());
}

}  // namespace

int WriteFileAtomically(const std::string& folder, const std::string& name,
                        std::string_view content) {
  // A leading dot and a random suffix: never taken for an entry while it is being written.
  std::string temporary = folder + "/." + name + ".XXXXXX";
  FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return errno;
  int error = WriteAndFlush(file, content);
  if (error == 0 && rename(temporary.c_str(), (folder + "/" + name).c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  FlushFolder(folder);
  return 0;
}

}  // namespace feltrask::detail
