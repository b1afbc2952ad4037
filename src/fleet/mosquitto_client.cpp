#include "fleet/mosquitto_client.h"

#include <mosquitto.h>

#include <mutex>
#include <string>

namespace fleet {

void MosquittoLibrary::EnsureStarted() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

std::string MosquittoLibrary::Version() {
  int major = 0, minor = 0, revision = 0;
  mosquitto_lib_version(&major, &minor, &revision);
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

MosquittoClient MosquittoClient::Create(const std::string& clientId, void* user) {
  MosquittoLibrary::EnsureStarted();
  MosquittoClient client;
  client.m_handle.reset(mosquitto_new(clientId.c_str(), true, user));
  return client;
}

void MosquittoClient::Destroy::operator()(mosquitto* handle) const { mosquitto_destroy(handle); }

}  // namespace fleet
