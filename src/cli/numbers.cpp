// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/numbers.h"

#include <charconv>
#include <string>

// On false, value is left as it was.
bool ParseCliNumber(std::string_view text, bool allowSign, std::int64_t& value) {
  bool negative = false;
  if (allowSign && !text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // A bare "0x" is too short to count as a prefix; it is then read as decimal, stops at the x and
  // is refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // from_chars would take a sign of its own; only digits may remain.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // from_chars stops quietly at the first character that is no digit, so "12a" is caught by the
  // end test. The 64-bit magnitude lets 0x100000000 be read and then refused.
  if (ec != std::errc() || end != text.data() + text.size() || magnitude > 0xFFFFFFFFu) return false;
  value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

const CLI::Validator& IndexNumber() {
  static const CLI::Validator validator(
      [](std::string& text) -> std::string {
        std::int64_t value = 0;
        // An empty string tells CLI11 that the argument passed.
        if (ParseCliNumber(text, false, value)) return {};
        return "'" + text + "' is not an index (decimal or 0x hex)";
      },
      "");
  return validator;
}
