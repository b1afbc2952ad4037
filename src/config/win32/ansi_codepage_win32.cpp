// Windows: the ANSI code page of the process (CP_ACP).
#include "acp_text.h"
#include "config/ansi_codepage.h"

namespace codepage {

std::wstring AnsiToWide(std::string_view text) {
  std::wstring wide;
  acp_text::Decode(text, false, wide);
  return wide;
}

std::string WideToAnsi(std::wstring_view text, bool* lossy) {
  std::string narrow;
  acp_text::Encode(text, false, narrow, lossy);
  return narrow;
}

}  // namespace codepage
