/*
 * Starts libmosquitto and wraps its client handle so that it is destroyed with its owner. Create
 * may return an empty client, which must be checked before use; SetLogin and RequireVerifiedTls
 * belong between Create and the first connection.
 */
#include "fleet/mosquitto_client.h"

#include <mosquitto.h>

#include <mutex>
#include <string>

namespace fleet {

void MosquittoLibrary::EnsureStarted() {
  // Threads that arrive during the first call wait until it has finished.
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

void MosquittoClient::SetLogin(const std::string& user, const std::string& password) {
  if (user.empty()) return;
  // A null password leaves the field out of the login, where "" would send an empty one.
  mosquitto_username_pw_set(get(), user.c_str(), password.empty() ? nullptr : password.c_str());
}

int MosquittoClient::RequireVerifiedTls(const std::string& caFile) {
  mosquitto* client = get();
  int result = caFile.empty()
                   ? mosquitto_int_option(client, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                   : mosquitto_tls_set(client, caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
  // The 1 demands a valid broker certificate. Each step runs only if the one before succeeded, so
  // the first error is the one returned.
  if (result == MOSQ_ERR_SUCCESS) result = mosquitto_tls_opts_set(client, 1, nullptr, nullptr);
  if (result == MOSQ_ERR_SUCCESS) result = mosquitto_tls_insecure_set(client, false);
  return result;
}

void MosquittoClient::Destroy::operator()(mosquitto* handle) const { mosquitto_destroy(handle); }

}  // namespace fleet
