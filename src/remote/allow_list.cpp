/*
 * Turns a comma-separated setting into address ranges and tests senders against them. Parse splits
 * and trims the entries, ParseRange makes each a network and mask with the help of ParseIpv4 and
 * ParseSmallNumber, and Allows stops at the first range containing the address. A failed number,
 * address or range parse leaves its output argument untouched.
 */
#include "remote/allow_list.h"

namespace remote {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number of 1..maxDigits digits, nothing else.
bool ParseSmallNumber(std::wstring_view text, std::size_t maxDigits, unsigned* value) {
  if (text.empty() || text.size() > maxDigits) return false;
  unsigned result = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    result = result * 10 + static_cast<unsigned>(c - L'0');
  }
  *value = result;
  return true;
}

bool ParseRange(std::wstring_view entry, Ipv4Range* range) {
  std::wstring_view address = entry;
  unsigned prefix = 32;
  if (const auto slash = entry.find(L'/'); slash != std::wstring_view::npos) {
    address = entry.substr(0, slash);
    if (!ParseSmallNumber(entry.substr(slash + 1), 2, &prefix) || prefix > 32) return false;
  }
  std::uint32_t value = 0;
  if (!ParseIpv4(address, &value)) return false;
  range->mask = prefix == 0 ? 0u : ~std::uint32_t{0} << (32 - prefix);
  range->network = value & range->mask;
  return true;
}

}  // namespace

bool ParseIpv4(std::wstring_view text, std::uint32_t* address) {
  std::uint32_t result = 0;
  for (int part = 0; part < 4; ++part) {
    const auto dot = text.find(L'.');
    // The first three parts need a dot after them and the last must have none: 1.2.3 fails at part
    // 2, 1.2.3.4.5 at part 3.
    if ((part < 3) == (dot == std::wstring_view::npos)) return false;
    unsigned value = 0;
    if (!ParseSmallNumber(text.substr(0, dot), 3, &value) || value > 255) return false;
    result = (result << 8) | value;
    text = part < 3 ? text.substr(dot + 1) : std::wstring_view{};
  }
  *address = result;
  return true;
}

AllowList AllowList::Parse(std::wstring_view text, std::vector<std::wstring>* rejected) {
  AllowList list;
  while (!text.empty()) {
    const auto comma = text.find(L',');
    const std::wstring_view entry = Trim(text.substr(0, comma));
    text = comma == std::wstring_view::npos ? std::wstring_view{} : text.substr(comma + 1);
    if (entry.empty()) continue;
    // Set before the entry is parsed, so a list of only malformed entries still restricts.
    list.m_restricted = true;
    Ipv4Range range;
    if (ParseRange(entry, &range)) {
      list.m_ranges.push_back(range);
    } else if (rejected != nullptr) {
      rejected->emplace_back(entry);
    }
  }
  return list;
}

bool AllowList::Allows(std::uint32_t address) const {
  if (!m_restricted) return true;
  for (const Ipv4Range& range : m_ranges) {
    if (range.Contains(address)) return true;
  }
  return false;
}

}  // namespace remote
