// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/offsettext.h"

#include <limits>

#include "hexfile/scanloops.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::uint64_t> ParseOffset(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  unsigned base = 16;
  if (text.starts_with('#')) {
    base = 10;
    text.remove_prefix(1);
  } else if (text.starts_with('$')) {
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
  }
  // A prefix with nothing after it, such as "$" or "0x", is no number.
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (const char c : text) {
    const unsigned digit = kHexDigitValue[static_cast<unsigned char>(c)];
    // Also refuses A to F in decimal: in "#1A" the digit 10 is not below base 10. Non-digits must
    // have table values of at least 16 to be refused here.
    if (digit >= base) return std::nullopt;
    // Dividing first detects overflow without causing it; once at kMax, value stays there for all
    // further digits.
    value = value > (kMax - digit) / base ? kMax : value * base + digit;
  }
  return value;
}
