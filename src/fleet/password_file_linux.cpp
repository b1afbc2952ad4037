// Whether a broker password file is private on Linux: a regular file without group or other
// permission bits, as ssh insists for its keys.
#include <sys/stat.h>

#include <string>

#include "fleet/mqtt_settings.h"
#include "platform/utf8.h"

namespace fleet {

bool OnlyTheOwnerMayRead(const std::wstring& path, std::string* problem) {
  const std::string name = platform::ToUtf8(path);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    *problem = "PasswordFile \"" + name + "\" cannot be read";
    return false;
  }
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    *problem = "PasswordFile \"" + name +
               "\" may be read by other users (chmod 600 it); the broker login is not tried";
    return false;
  }
  return true;
}

}  // namespace fleet
