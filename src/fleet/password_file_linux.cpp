// Reads the broker password file on Linux, refusing a file that users other than its owner
// may read (the mode's group and other bits), as ssh does with its keys.
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "fleet/mqtt_settings.h"
#include "platform/utf8.h"

namespace fleet {

std::optional<std::string> ReadPasswordFile(const std::wstring& path, std::string* problem) {
  const std::string name = platform::ToUtf8(path);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    *problem = "PasswordFile \"" + name + "\" cannot be read";
    return std::nullopt;
  }
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    *problem = "PasswordFile \"" + name +
               "\" may be read by other users (chmod 600 it); the broker login is not tried";
    return std::nullopt;
  }
  std::ifstream file(name, std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) {
    *problem = "PasswordFile \"" + name + "\" cannot be read";
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace fleet
