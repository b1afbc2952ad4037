// Linux: iconv-based conversions between wide text (UCS-4) and narrow character sets.
#include <cerrno>
#include <utility>

#include <iconv.h>
#include <langinfo.h>

#include "iconv_text.h"

namespace iconv_text {
namespace {

// Owns one iconv conversion descriptor.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (IsValid()) iconv_close(m_cd);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  // iconv_open reports failure as (iconv_t)-1, not as null, and that value must not reach
  // iconv_close.
  bool IsValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

constexpr const char* kWide = "WCHAR_T";
constexpr std::size_t kChunk = 256;

}  // namespace

std::string LocaleCharset() {
  const char* charset = nl_langinfo(CODESET);
  return (charset != nullptr && *charset != '\0') ? charset : "ANSI_X3.4-1968";
}

// A strict failure midway leaves the part decoded so far in text, so callers must go by the
// result.
bool Decode(const std::string& charset, std::string_view bytes, bool strict, std::wstring& text) {
  text.clear();
  IconvHandle cd(kWide, charset.c_str());
  if (!cd.IsValid()) return false;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  wchar_t chunk[kChunk];
  // iconv moves out in bytes, hence the division: with a 4-byte wchar_t, 12 bytes written append 3
  // characters.
  const auto take = [&](char* out) {
    text.append(chunk,
                static_cast<std::size_t>(out - reinterpret_cast<char*>(chunk)) / sizeof(wchar_t));
  };
  while (inLeft > 0) {
    char* out = reinterpret_cast<char*>(chunk);
    std::size_t outLeft = sizeof(chunk);
    const std::size_t result = iconv(cd.Get(), &in, &inLeft, &out, &outLeft);
    // Saved before take, because the append may allocate and change errno.
    const int error = errno;
    take(out);
    // E2BIG only means the chunk is full; iconv has already advanced in and inLeft, so the next
    // round resumes there.
    if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    if (strict) return false;
    // EILSEQ, or EINVAL for a sequence cut off by the end: replace one byte and go on.
    text += static_cast<wchar_t>(0xFFFD);
    // iconv stops at the start of the bad sequence, so stepping over it by hand keeps the loop
    // moving: in UTF-8, 61 FF 62 gives 'a', U+FFFD, 'b'.
    ++in;
    --inLeft;
  }
  char* out = reinterpret_cast<char*>(chunk);
  std::size_t outLeft = sizeof(chunk);
  iconv(cd.Get(), nullptr, nullptr, &out, &outLeft);
  take(out);
  return true;
}

bool Encode(const std::string& charset, std::wstring_view text, bool strict, std::string& bytes,
            bool* lossy) {
  bytes.clear();
  IconvHandle cd(charset.c_str(), kWide);
  if (!cd.IsValid()) return false;
  char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
  std::size_t inLeft = text.size() * sizeof(wchar_t);
  char chunk[kChunk * 4];
  while (inLeft > 0) {
    char* out = chunk;
    std::size_t outLeft = sizeof(chunk);
    const std::size_t result = iconv(cd.Get(), &in, &inLeft, &out, &outLeft);
    const int error = errno;
    bytes.append(chunk, static_cast<std::size_t>(out - chunk));
    if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    // With less than one whole wchar_t left, the skip below would wrap inLeft around.
    if (strict || inLeft < sizeof(wchar_t)) return false;
    // A character the charset lacks: its default character instead.
    bytes += '?';
    // Set but never cleared here, so the caller must start it at false.
    if (lossy != nullptr) *lossy = true;
    in += sizeof(wchar_t);
    inLeft -= sizeof(wchar_t);
  }
  char* out = chunk;
  std::size_t outLeft = sizeof(chunk);
  // Null input makes iconv write the bytes that return a stateful charset, such as ISO-2022-JP, to
  // its initial state; without them the text could end in a shifted state.
  iconv(cd.Get(), nullptr, nullptr, &out, &outLeft);
  bytes.append(chunk, static_cast<std::size_t>(out - chunk));
  return true;
}

}  // namespace iconv_text
