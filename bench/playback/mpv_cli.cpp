/*
 * Spawns mpv as a child process and talks to it over a Unix socket that mpv itself creates. The
 * constructor returns once a connection succeeds or its attempts run out; LoadFile writes on that
 * one connection, and the destructor closes it before ending the child.
 */
#include "mpv_cli.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

MpvCli::MpvCli(unsigned long window)
    : m_socketPath("/tmp/orvanta-bench-mpv-" + std::to_string(getpid()) + ".sock") {
  std::vector<std::string> args = {ORV_MPV_PLAYER,
                                   "--no-config",
                                   "--really-quiet",
                                   "--wid=" + std::to_string(window),
                                   "--vo=x11",
                                   "--ao=null",
                                   "--idle=yes",
                                   "--keep-open=yes",
                                   "--keep-open-pause=no",
                                   "--osd-level=0",
                                   "--input-ipc-server=" + m_socketPath};
  // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // null ends the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    m_pid = -1;
    return;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, m_socketPath.c_str(), sizeof address.sun_path - 1);
  // The socket appears only some time after the spawn, so each try uses a new socket: 200 tries 25
  // ms apart, about 5 s, after which m_socket stays -1.
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      m_socket = s;
      return;
    }
    close(s);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

MpvCli::~MpvCli() {
  if (m_socket >= 0) close(m_socket);
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    // Reaps the child, so that no zombie is left behind.
    waitpid(m_pid, nullptr, 0);
  }
  unlink(m_socketPath.c_str());
}

void MpvCli::LoadFile(const std::string& path, const char* mode) {
  const std::string line = "{\"command\":[\"loadfile\",\"" + path + "\",\"" + mode + "\"]}\n";
  if (m_socket >= 0 && write(m_socket, line.data(), line.size()) < 0) return;
}

}  // namespace bench
