// Which senders may drive the kiosk: the RemoteAllowFrom setting, a comma-separated list of
// IPv4 addresses ("10.0.0.5") and CIDR ranges ("10.0.0.0/24"). An empty list lets every
// sender through, as a kiosk without the setting always did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace remote {

struct Ipv4Range {
  std::uint32_t network = 0;  // host byte order, already masked
  std::uint32_t mask = 0;

  bool Contains(std::uint32_t address) const { return (address & mask) == network; }
  friend bool operator==(const Ipv4Range&, const Ipv4Range&) = default;
};

class AllowList {
 public:
  // Parses the setting. Entries that are not an address or a range are left out and their
  // text is added to `rejected` (when given), so they can be reported; blanks around
  // entries are ignored, and so are empty entries.
  static AllowList Parse(std::wstring_view text, std::vector<std::wstring>* rejected = nullptr);

  // True for every sender when the setting names no entry at all. A setting whose entries
  // are all malformed lets nobody through: a typo must not open the kiosk to everyone.
  bool Allows(std::uint32_t address) const;

 private:
  std::vector<Ipv4Range> m_ranges;
  bool m_restricted = false;  // the setting named at least one entry
};

// "a.b.c.d" with four decimal parts 0..255 (no sign, at most three digits each). False for
// anything else.
bool ParseIpv4(std::wstring_view text, std::uint32_t* address);

}  // namespace remote
