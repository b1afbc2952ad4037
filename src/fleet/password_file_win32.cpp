// Reads the broker password file on Windows. The file lives in the kiosk user's profile, whose
// folder only that user (and administrators) can read by default; its access list is not
// second-guessed here.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fleet/mqtt_settings.h"
#include "platform/utf8.h"

namespace fleet {

std::optional<std::string> ReadPasswordFile(const std::wstring& path, std::string* problem) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) {
    *problem = "PasswordFile \"" + platform::ToUtf8(path) + "\" cannot be read";
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace fleet
