#include "config_test_support.h"

#include <algorithm>
#include <chrono>

#include "framework/types.h"

namespace config_test {

long ScratchFolder::UniqueStamp() {
  // Distinct per process without a platform call: the start time separates parallel runs.
  static const long value =
      static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
  return value;
}

std::wstring Native(std::wstring path) {
  std::replace(path.begin(), path.end(), L'\\', fw::kPathSeparator);
  return path;
}

}  // namespace config_test
