// Linux: where the per-user autostart entries live, and creating that folder.
#pragma once

#include <string>

namespace feltrask::detail {

// $XDG_CONFIG_HOME/autostart when XDG_CONFIG_HOME is an absolute path, otherwise
// $HOME/.config/autostart (the password database's home when HOME is unset).
// Empty when no home folder can be found.
std::string AutostartFolder();

// Creates `folder` and any missing parents (mode 0700, as for the base folders).
// 0 on success, otherwise an errno value.
int CreateFolders(const std::string& folder);

}  // namespace feltrask::detail
