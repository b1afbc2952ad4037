// The mpv command-line player as the reference: started into a given X window, driven
// through its JSON IPC socket, ended by its process id.
#pragma once

#include <string>

#include <sys/types.h>

namespace bench {

class MpvCli {
 public:
  // Starts mpv idle in the window; ok() tells whether its socket answered.
  explicit MpvCli(unsigned long window);
  ~MpvCli();
  MpvCli(const MpvCli&) = delete;
  MpvCli& operator=(const MpvCli&) = delete;

  bool ok() const { return m_socket >= 0; }
  pid_t pid() const { return m_pid; }
  // "loadfile <path> <mode>" (mode: replace or append).
  void LoadFile(const std::string& path, const char* mode);

 private:
  pid_t m_pid = -1;
  int m_socket = -1;
  std::string m_socketPath;
};

}  // namespace bench
