// Owners for libmosquitto: the library's one start per process, and a move-only client handle.
#pragma once

#include <memory>
#include <string>

struct mosquitto;

namespace fleet {

class MosquittoLibrary {
 public:
  // mosquitto_lib_init once for the whole process, from whichever thread comes first; the
  // library stays started until the process ends.
  static void EnsureStarted();
  // The library's version as "major.minor.revision".
  static std::string Version();
};

class MosquittoClient {
 public:
  MosquittoClient() = default;
  // A clean-session client with this id; callbacks get `user`. Empty when it cannot be made.
  static MosquittoClient Create(const std::string& clientId, void* user);
  mosquitto* get() const { return m_handle.get(); }

  // The broker login, when `user` is not empty (an empty password sends none).
  void SetLogin(const std::string& user, const std::string& password);
  // TLS, with the broker's certificate verified against `caFile` (empty: the system's
  // certificates) and its host name checked: a broker must prove who it is. libmosquitto's
  // error code; 0 when set.
  int RequireVerifiedTls(const std::string& caFile);
  explicit operator bool() const { return m_handle != nullptr; }

 private:
  struct Destroy {
    void operator()(mosquitto* handle) const;
  };
  std::unique_ptr<mosquitto, Destroy> m_handle;
};

}  // namespace fleet
