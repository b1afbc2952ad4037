// Windows: conversions between wide text and the ANSI code page (CP_ACP), for both the
// settings engine's legacy codec and tstring's code-page helpers.
#pragma once

#include <string>
#include <string_view>

namespace acp_text {

// strict: false on a byte sequence the code page does not define; otherwise the system
// replaces it. False as well when nothing converts.
bool Decode(std::string_view bytes, bool strict, std::wstring& text);

// strict: false on a character the code page lacks; otherwise it becomes the code page's
// default character and *lossy is set. False as well when nothing converts.
bool Encode(std::wstring_view text, bool strict, std::string& bytes, bool* lossy);

}  // namespace acp_text
