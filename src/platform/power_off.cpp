/*
 * Forwards power-off calls to the build's service or a test replacement, and bounds the wait for
 * an answer by handing the request to a detached thread.
 */
#include "platform/power_off.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "power_service_backend.h"

namespace platform {
namespace {

PowerService* g_testService = nullptr;

PowerService& Service() { return g_testService ? *g_testService : detail::BuildPowerService(); }

}  // namespace

void EnableShutdownPrivilege() { Service().EnableShutdownPrivilege(); }

std::wstring RequestForcedPowerOff(std::chrono::milliseconds limit) {
  // Shared with the request's thread, which may outlive this call.
  struct Answer {
    std::mutex mutex;
    std::condition_variable given;
    bool done = false;
    std::wstring refusal;
  };
  const auto answer = std::make_shared<Answer>();
  // Service() is evaluated here on the calling thread, so a later swap does not redirect this
  // request. The chosen service must outlive the thread, even after a timeout.
  std::thread([answer, &service = Service()] {
    service.RequestPowerOff();
    std::wstring refusal = service.LastRefusal();
    std::lock_guard lock(answer->mutex);
    answer->refusal = std::move(refusal);
    answer->done = true;
    answer->given.notify_all();
  }).detach();
  std::unique_lock lock(answer->mutex);
  // The predicate catches an answer given before the wait began and ignores spurious wakeups.
  if (!answer->given.wait_for(lock, limit, [&] { return answer->done; }))
    return L"no answer within " + std::to_wstring(limit.count()) + L" ms";
  return answer->refusal;
}

PowerService* SetPowerServiceForTesting(PowerService* service) {
  return std::exchange(g_testService, service);
}

}  // namespace platform
