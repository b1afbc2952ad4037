// Linux: builds the autostart desktop entry. Two layers of escaping apply to Exec: first the
// command-line quoting of the Exec key, then the escapes every string value of a desktop
// file has (\s \n \t \r \\); a launcher undoes them in the opposite order.
#include "desktop_entry_linux.h"

namespace feltrask::detail {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The same encoder as platform::ToUtf8's, kept here because Feltrask is a library of its own
// that links no other part of the tree.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Escapes of every string value: a backslash, the control characters that would break the
// line, and a leading space (a reader trims spaces after '=').
std::string EscapeStringValue(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 8);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        out += i == 0 ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t c : text) AppendUtf8(out, static_cast<char32_t>(c));
  return out;
}

std::wstring_view ProgramPathOf(std::wstring_view data) {
  // The program's path is absolute, so a leading quote can only be the caller's wrapping.
  if (data.size() >= 2 && data.front() == L'"' && data.back() == L'"') {
    return data.substr(1, data.size() - 2);
  }
  return data;
}

std::string ExecValueFor(std::wstring_view path) {
  // Inside double quotes only " ` $ and \ need a backslash; '%' starts a field code
  // everywhere and is doubled. Everything else, spaces and shell characters included,
  // is literal within the quotes.
  std::string quoted = "\"";
  for (const char c : ToUtf8(path)) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return EscapeStringValue(quoted);
}

std::string DesktopEntryText(std::wstring_view name, std::wstring_view data) {
  std::string text = "[Desktop Entry]\nType=Application\nName=";
  text += EscapeStringValue(ToUtf8(name));
  text += "\nExec=";
  text += ExecValueFor(ProgramPathOf(data));
  text += '\n';
  return text;
}

}  // namespace feltrask::detail
