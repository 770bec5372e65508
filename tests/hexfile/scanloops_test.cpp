// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's vector decoders against their one-pair-at-a-time forms, on
// random text that mixes hex digits of both cases with the characters next
// to them in the code table.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "hexfile/scanloops.h"

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFabcdef/:@G`g \r\n";

// Mostly hex digits, so that whole records decode; now and then a
// character that is not one.
std::string RandomText(std::mt19937& rng, std::size_t size) {
  std::string text(size, '0');
  for (char& c : text) {
    c = rng() % 64 == 0 ? kAlphabet[22 + rng() % 9] : kAlphabet[rng() % 22];
  }
  return text;
}

TEST(ScanLoops, VectorPairsMatchTheScalarOnesOnRandomText) {
  std::mt19937 rng(17);
  for (int round = 0; round < 5000; ++round) {
    const std::size_t pairs = 1 + rng() % 260;
    const std::size_t readable = 2 * pairs + rng() % 20;
    const std::string text = RandomText(rng, readable);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::uint8_t vector[264];
    std::uint8_t scalar[264];
    std::uint8_t vectorSum = 0;
    std::uint8_t scalarSum = 0;
    const bool vectorOk = DecodeHexPairs(p, pairs, readable, vector, vectorSum);
    const bool scalarOk = DecodeHexPairsScalar(p, pairs, scalar, scalarSum);
    ASSERT_EQ(vectorOk, scalarOk) << text.substr(0, 2 * pairs);
    if (!scalarOk) continue;
    ASSERT_EQ(std::memcmp(vector, scalar, pairs), 0) << text.substr(0, 2 * pairs);
    ASSERT_EQ(vectorSum, scalarSum) << text.substr(0, 2 * pairs);
  }
}

TEST(ScanLoops, VectorFullRecordMatchesTheScalarOneOnRandomRecords) {
  std::mt19937 rng(18);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    // A Data record of 16 bytes with the right checksum, then a random
    // change to it now and then: count, type, checksum or a digit.
    std::uint8_t rec[21] = {0x10, static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()), 0};
    unsigned sum = 0;
    for (int i = 0; i < 20; ++i) {
      if (i >= 4) rec[i] = static_cast<std::uint8_t>(rng());
      sum += rec[i];
    }
    rec[20] = static_cast<std::uint8_t>(0u - sum);
    std::string text;
    for (const std::uint8_t b : rec) {
      static constexpr char digits[] = "0123456789ABCDEF";
      text += rng() % 2 ? digits[b >> 4] : static_cast<char>(std::tolower(digits[b >> 4]));
      text += digits[b & 15];
    }
    text += RandomText(rng, kFullDataRecordReach - text.size());
    if (rng() % 2) text[rng() % 42] = kAlphabet[rng() % sizeof kAlphabet];
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::uint16_t vectorAddress = 0;
    std::uint16_t scalarAddress = 0;
    std::uint8_t vector[16] = {};
    std::uint8_t scalar[16] = {};
    const bool vectorOk = DecodeFullDataRecord(p, vectorAddress, vector);
    const bool scalarOk = DecodeFullDataRecordScalar(p, scalarAddress, scalar);
    ASSERT_EQ(vectorOk, scalarOk) << text;
    if (!scalarOk) continue;
    ++accepted;
    ASSERT_EQ(vectorAddress, scalarAddress) << text;
    ASSERT_EQ(std::memcmp(vector, scalar, 16), 0) << text;
  }
  EXPECT_GT(accepted, 5000) << "too few valid records to compare";
}

}  // namespace
