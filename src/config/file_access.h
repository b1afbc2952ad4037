// The existence test behind CFileBase::FileExists.
#pragma once

#include <string>

namespace config_detail {

// True when path exists and may be opened for reading (relative: against the current
// directory).
bool IsReadableFile(const std::wstring& path);

}  // namespace config_detail
