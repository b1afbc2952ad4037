// The profile-file functions every reader and writer of the settings file uses, with the
// file named as given (a relative name with a folder part is taken against the current
// directory). Windows: GetPrivateProfileIntW / GetPrivateProfileStringW /
// WritePrivateProfileStringW. Linux: our own engine with the same rules, writing atomically.
// A blank section or key name is not supported: reads give the default, writes fail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace profile {

// The leading integer of the value (see ParseLeadingInt); defaultValue when the file,
// section or key is missing or the value is empty.
int GetInt(std::wstring_view app, std::wstring_view key, int defaultValue, std::wstring_view file);

// The value, without one pair of surrounding quotes; defaultValue when missing.
// bufferSize > 0 cuts the result as a buffer of that many characters would (bufferSize - 1
// characters); 0 means no limit.
std::wstring GetString(std::wstring_view app, std::wstring_view key, std::wstring_view defaultValue,
                       std::wstring_view file, std::size_t bufferSize = 0);

// Sets key=value in section app, creating the key, the section or the file as needed.
// False when the file cannot be written, and for an entry no file could hold without
// changing another one: blank names, a line break anywhere, a key with '=' inside or '['
// in front.
bool WriteString(std::wstring_view app, std::wstring_view key, std::wstring_view value,
                 std::wstring_view file);

}  // namespace profile
