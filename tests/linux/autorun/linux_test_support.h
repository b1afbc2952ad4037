// Small fixtures for the Linux Feltrask tests: a temporary folder, an environment variable
// set for one scope, stderr captured into a string, and whole-file reads.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace feltrask_test {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the X characters in this string, so it must be a writable copy. If it
    // fails, path_ stays empty and the destructor deletes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-feltrask-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // A copy would delete the same folder a second time, possibly while the other object still uses
  // it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    // The overload with an error code does not throw on a failed removal, which a destructor must
    // not do.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer from getenv. No value
    // means the variable was unset, which is restored differently from an empty one.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A file that cannot be opened gives an empty string, so callers cannot tell it from an empty
// file.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Redirects file descriptor 2 into a temporary file until Stop().
class StderrCapture {
 public:
  explicit StderrCapture(const std::filesystem::path& folder) : file_(folder / "stderr.txt") {
    // Flushing first sends text that is already buffered to the real stderr instead of into the
    // capture.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  ~StderrCapture() { Stop(); }

  std::string Stop() {
    // saved_ is -1 once the capture has ended, so a second call or the destructor only returns the
    // text read earlier.
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
      text_ = ReadFile(file_);
    }
    return text_;
  }

 private:
  std::filesystem::path file_;
  int saved_ = -1;
  std::string text_;
};

}  // namespace feltrask_test
