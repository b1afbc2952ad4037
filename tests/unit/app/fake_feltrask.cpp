/*
 * Replaces two C functions with versions that append to one shared call list and return a set or
 * fixed result. Nothing here clears the list or the set result between tests.
 */
#include "fake_feltrask.h"

#include "feltrask/feltrask.h"

namespace producttest {
namespace {
bool g_addResult = true;
}

std::vector<FeltraskCall>& FeltraskCalls() {
  static std::vector<FeltraskCall> calls;
  return calls;
}

void SetFeltraskAddResult(bool result) { g_addResult = result; }

}  // namespace producttest

extern "C" bool AutoRunAppilaction(const wchar_t* data, const wchar_t* valueName) {
  producttest::FeltraskCalls().push_back({"AutoRunAppilaction", data, valueName});
  return producttest::g_addResult;
}

// Takes no data, so that field is recorded empty; SetFeltraskAddResult does not affect the result.
extern "C" std::int32_t CancelAutoRunApplication(const wchar_t* valueName) {
  producttest::FeltraskCalls().push_back({"CancelAutoRunApplication", L"", valueName});
  return 2;
}
