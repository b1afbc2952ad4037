// Whether a slot's path still names something on disk (a file or a folder).
#pragma once

#include <string>

bool PathExists(const std::wstring& path);
