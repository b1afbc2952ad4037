// Fuzzes the profile engine: decode arbitrary file bytes, write one key, encode, decode and
// parse again. Nothing may crash, the text must survive encoding and decoding unchanged, the
// written key must read back, and every other key must keep its value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "config/profile_encoding.h"
#include "config/profile_engine.h"

namespace {

// Any bytes as wide text, one character each.
std::wstring Wide(const std::string& bytes) {
  std::wstring text;
  profile::Windows1252Codec().Decode(bytes, text);
  return text;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::wstring app = Wide(input.ConsumeRandomLengthString(12));
  const std::wstring key = Wide(input.ConsumeRandomLengthString(12));
  const std::wstring value = Wide(input.ConsumeRandomLengthString(24));
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  // A fixed legacy encoding keeps runs reproducible whatever the machine's locale.
  const profile::Windows1252Codec legacy;
  const profile::DecodedText decoded = profile::DecodeText(bytes, legacy);
  profile::IniDocument document(decoded.text);
  Check(document.Text() == decoded.text);

  const auto entries = document.Entries();
  constexpr std::size_t kChecked = 64;
  std::vector<std::optional<std::wstring>> before;
  for (std::size_t i = 0; i < entries.size() && i < kChecked; ++i) {
    before.push_back(document.FindValue(entries[i].first, entries[i].second));
  }

  const bool written = document.SetValue(app, key, value);
  Check(written == profile::IsWritableEntry(app, key, value));
  if (!written) Check(document.Text() == decoded.text);

  std::string encoded;
  profile::EncodeText(document.Text(), decoded.encoding, legacy, encoded);
  const profile::IniDocument reread(profile::DecodeText(encoded, legacy).text);
  Check(reread.Text() == document.Text());

  if (written) {
    const auto read = reread.FindValue(app, key);
    Check(read.has_value() && *read == profile::TrimBlanks(value));
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto& [entryApp, entryKey] = entries[i];
    if (written && profile::NamesEqual(profile::TrimBlanks(entryApp), profile::TrimBlanks(app)) &&
        profile::NamesEqual(profile::TrimBlanks(entryKey), profile::TrimBlanks(key))) {
      continue;
    }
    Check(reread.FindValue(entryApp, entryKey) == before[i]);
  }
  return 0;
}
