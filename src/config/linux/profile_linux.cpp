// Linux: the profile functions over our own engine: the file is read and decoded on every
// call, and every write replaces it atomically in the encoding it had (new files UTF-8).
#include <string>

#include "config/profile.h"
#include "config/profile_encoding.h"
#include "config/profile_engine.h"
#include "config/profile_file.h"
#include "platform/utf8.h"

namespace profile {
namespace {

// Callers pass zero-terminated text on Windows: anything after a zero is not part of it.
std::wstring_view CText(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

std::string PathOf(std::wstring_view file) { return platform::ToUtf8(CText(file)); }

// The document in the file; empty when the file is missing or unreadable.
IniDocument LoadDocument(std::wstring_view file) {
  std::string bytes;
  if (ReadFileBytes(PathOf(file), bytes) != ReadResult::kOk) return IniDocument();
  return IniDocument(DecodeText(bytes, SystemLegacyCodec()).text);
}

}  // namespace

int GetInt(std::wstring_view app, std::wstring_view key, int defaultValue, std::wstring_view file) {
  return ReadInt(LoadDocument(file), CText(app), CText(key), defaultValue);
}

std::wstring GetString(std::wstring_view app, std::wstring_view key, std::wstring_view defaultValue,
                       std::wstring_view file, std::size_t bufferSize) {
  return ReadString(LoadDocument(file), CText(app), CText(key), CText(defaultValue), bufferSize);
}

bool WriteString(std::wstring_view app, std::wstring_view key, std::wstring_view value,
                 std::wstring_view file) {
  app = CText(app);
  key = CText(key);
  value = CText(value);
  if (!IsWritableEntry(app, key, value)) return false;
  const std::string path = PathOf(file);
  std::string bytes;
  DecodedText decoded;  // a new file: empty text in UTF-8
  const ReadResult read = ReadFileBytes(path, bytes);
  if (read == ReadResult::kError || read == ReadResult::kRefused) return false;
  if (read == ReadResult::kOk) decoded = DecodeText(bytes, SystemLegacyCodec());

  IniDocument document(decoded.text, L"\n");
  if (!document.SetValue(app, key, value)) return false;
  EncodeText(document.Text(), decoded.encoding, SystemLegacyCodec(), bytes);
  return ReplaceFileAtomically(path, bytes);
}

}  // namespace profile
