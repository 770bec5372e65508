// SPDX-License-Identifier: GPL-3.0-or-later
// An offset as the user types it: hexadecimal, or decimal after "#".
#include "hexview/offsettext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Without a prefix the digits are hexadecimal, so "100000" is 1048576, the same offset as
// "#1048576". "$" and "0x" are accepted but change nothing, and prefixes do not combine. A number
// too large for 64 bits is still a number: it comes back as the largest value, which a caller's
// range check can then refuse.
TEST(OffsetText, HexadecimalOrDecimalAfterAHash) {
  constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    const char* Text;
    bool Ok;
    std::uint64_t Value;
  } cases[] = {
      {"1A", true, 26},
      {"1a", true, 26},
      {"00001A", true, 26},
      {"$1A", true, 26},
      {"0x1A", true, 26},
      {"0X1a", true, 26},
      {"#26", true, 26},
      {"  #26\n", true, 26},
      {"100000", true, 0x100000},
      {"#1048576", true, 0x100000},
      {"0", true, 0},
      {"FFFFFFFFFFFFFFFF", true, kHuge},
      {"1FFFFFFFFFFFFFFFFFF", true, kHuge},
      {"#99999999999999999999999", true, kHuge},
      {"", false, 0},
      {"#", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"#1A", false, 0},
      {"1 A", false, 0},
      {"-1", false, 0},
      {"+1", false, 0},
      {"G", false, 0},
      {"#$1", false, 0},
      {"$#1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto offset = ParseOffset(c.Text);
    // Stops the test on a mismatch, since the value below may be read only when there is one.
    ASSERT_EQ(offset.has_value(), c.Ok);
    if (c.Ok) {
      EXPECT_EQ(*offset, c.Value);
    }
  }
}

}  // namespace
