// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes as hexadecimal pairs, out to the clipboard and back in.
#include "hexfile/hexpairs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(HexPairs, TextIsUpperCasePairsOneSpaceApart) {
  const std::uint8_t bytes[] = {0x02, 0x32, 0x00, 0x4B, 0xAF};
  // The count, not the array's size, bounds the text: with 4 the trailing 0xAF stays out, and the
  // next line reads that byte alone to show that a single pair gets no space.
  EXPECT_EQ(HexPairsText(bytes, 4), "02 32 00 4B");
  EXPECT_EQ(HexPairsText(bytes + 4, 1), "AF");
  EXPECT_EQ(HexPairsText(bytes, 0), "");
}

// Blanks here are spaces, tabs, CR and LF, in runs of any mix, also before the first pair and
// after the last. They may not split a pair, so "0 2" fails. Text without a pair fails too instead
// of giving an empty vector, and good pairs before a bad one don't save the result.
TEST(HexPairs, ReadsPairsWithBlanksBetweenThemAndNothingElse) {
  using Bytes = std::vector<std::uint8_t>;
  struct Case {
    const char* Text;
    bool Ok;
    Bytes Expected;
  } cases[] = {
      {"02 32 00 4B", true, {0x02, 0x32, 0x00, 0x4B}},
      {"0232004b", true, {0x02, 0x32, 0x00, 0x4B}},
      {"  ff\tEe\r\n01\n", true, {0xFF, 0xEE, 0x01}},
      {"a0", true, {0xA0}},
      {"", false, {}},
      {" \n ", false, {}},
      {"2 32", false, {}},
      {"023", false, {}},
      {"0 2", false, {}},
      {"0x02", false, {}},
      {"02,32", false, {}},
      {"g0", false, {}},
      {"02 32 -1", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto bytes = ParseHexPairs(c.Text);
    // Ends the test on a mismatch, so an empty optional is not dereferenced below.
    ASSERT_EQ(bytes.has_value(), c.Ok);
    if (c.Ok) {
      EXPECT_EQ(*bytes, c.Expected);
    }
  }
}

TEST(HexPairs, EveryByteComesBackAsItWent) {
  std::vector<std::uint8_t> all(256);
  for (int b = 0; b < 256; ++b) all[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
  // An optional without a value never equals a vector, so a failed parse fails here too.
  EXPECT_EQ(ParseHexPairs(HexPairsText(all.data(), all.size())), all);
}

}  // namespace
