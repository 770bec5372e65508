// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's vector encoder against its byte-at-a-time form, and both
// against printf's upper-case digits.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "hexfile/hexencode.h"

namespace {

TEST(HexEncode, EveryByteValueIsTwoUpperCaseDigits) {
  std::vector<std::uint8_t> all(256);
  for (int b = 0; b < 256; ++b) all[b] = static_cast<std::uint8_t>(b);
  std::string expected;
  for (int b = 0; b < 256; ++b) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", b);
    expected += pair;
  }
  std::string out(512, '?');
  EXPECT_EQ(EncodeHexPairs(all.data(), all.size(), out.data()), 255u * 256 / 2);
  EXPECT_EQ(out, expected);
}

TEST(HexEncode, VectorFormMatchesTheScalarOneOnRandomData) {
  std::mt19937 rng(17);
  std::vector<std::uint8_t> data(300);
  for (int round = 0; round < 2000; ++round) {
    const std::size_t offset = rng() % 16;
    const std::size_t count = rng() % (data.size() - offset);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    // A guard character after the text shows a write past its end.
    std::string vector(2 * count + 1, '#');
    std::string scalar(2 * count + 1, '#');
    const unsigned vectorSum = EncodeHexPairs(data.data() + offset, count, vector.data());
    const unsigned scalarSum = EncodeHexPairsScalar(data.data() + offset, count, scalar.data());
    ASSERT_EQ(vector, scalar) << "count " << count << ", offset " << offset;
    ASSERT_EQ(vectorSum, scalarSum) << "count " << count;
    ASSERT_EQ(vector.back(), '#');
  }
}

}  // namespace
