/*
 * Cuts ExecutablePath at its last separator; a path without one, or an empty path, gives an empty
 * folder.
 */
#include "base/types.h"
#include "platform/process_paths.h"

namespace platform {

std::wstring ExecutableFolder() {
  const std::wstring path = ExecutablePath();
  const auto cut = path.rfind(fw::kPathSeparator);
  if (cut == std::wstring::npos) return {};
  return path.substr(0, cut);
}

}  // namespace platform
