// Linux: locates and creates the autostart folder of the current user.
#include "autostart_folder_linux.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace feltrask::detail {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      IsAbsolute(found->pw_dir)) {
    return found->pw_dir;
  }
  return {};
}

int MakeOneFolder(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return 0;  // EEXIST: made meanwhile
  return errno;
}

}  // namespace

std::string AutostartFolder() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (IsAbsolute(config)) return std::string(config) + "/autostart";
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  return home + "/.config/autostart";
}

int CreateFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    if (folder[slash - 1] == '/') continue;  // "//" in the path
    if (const int error = MakeOneFolder(folder.substr(0, slash)); error != 0) return error;
  }
  return MakeOneFolder(folder);
}

}  // namespace feltrask::detail
