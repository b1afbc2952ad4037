// Linux: replaces a file in one step, so a reader or a power cut never sees half of it.
#pragma once

#include <string>
#include <string_view>

namespace feltrask::detail {

// Writes `content` to a temporary file in `folder`, flushes it to disk and renames it over
// folder/name. 0 on success, otherwise an errno value (the temporary file is then removed).
int WriteFileAtomically(const std::string& folder, const std::string& name,
                        std::string_view content);

}  // namespace feltrask::detail
