// The computer's name on Linux: the host name without its domain part.
#include <unistd.h>

#include <array>
#include <string>

#include "platform/computer_name.h"
#include "platform/utf8.h"

namespace platform {

std::wstring ComputerName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return {};
  std::string text(name.data());
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) text.resize(dot);
  return FromUtf8(text);
}

}  // namespace platform
