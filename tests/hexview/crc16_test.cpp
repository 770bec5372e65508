// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hexfile/ihexreader.h"
#include "hexview/crc16.h"

namespace {

// Pins two 16-bit checksums, each in a bitwise, a table and an unsuffixed form, to one another.
// The bitwise forms are first checked against fixed values on small inputs, then serve as the
// reference for the others on random data. Bytes turns text into the byte vectors those inputs
// use.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(Crc16, CatalogueValuesFromStepsAndFastForms) {
  const struct {
    std::vector<std::uint8_t> data;
    std::uint16_t kermit, umts;
  } cases[] = {
      {Bytes("123456789"), 0x2189, 0xFEE8},
      {{}, 0x0000, 0x0000},
      {{0x00}, 0x0000, 0x0000},
      {{0xFF}, 0x0F78, 0x0202},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.size());
    // An empty vector may hand out a null data pointer, so the row without bytes can also exercise
    // null with length 0.
    EXPECT_EQ(Crc16KermitBitwise(c.data.data(), c.data.size()), c.kermit);
    EXPECT_EQ(Crc16UmtsBitwise(c.data.data(), c.data.size()), c.umts);
    EXPECT_EQ(Crc16Kermit(c.data.data(), c.data.size()), c.kermit);
    EXPECT_EQ(Crc16Umts(c.data.data(), c.data.size()), c.umts);
    EXPECT_EQ(Crc16KermitTable(c.data.data(), c.data.size()), c.kermit);
    EXPECT_EQ(Crc16UmtsTable(c.data.data(), c.data.size()), c.umts);
  }
}

// Short runs cover every tail after the sixteen-byte blocks and the switch to
// folding at 256 bytes; random offsets cover unaligned starts; long runs cover
// many folding steps with every remainder of 64.
TEST(Crc16, FastFormsEqualBitwiseStepsOnRandomData) {
  // The fixed seed repeats the same generator sequence on every run, so a failing round can be
  // replayed.
  std::mt19937 rng(20240501);
  std::vector<std::uint8_t> pool(kImageSize);
  for (auto& b : pool) b = static_cast<std::uint8_t>(rng());
  std::uniform_int_distribution<std::size_t> shortLen(0, 400), longLen(401, 70000), offset(0, 4095);
  for (int round = 0; round < 1500; ++round) {
    const std::size_t size = round < 1200 ? shortLen(rng) : longLen(rng);
    // The furthest read ends at 4095 + 70000 = 74095, well inside the pool, so offset and length
    // need no check against each other.
    const std::uint8_t* data = pool.data() + offset(rng);
    SCOPED_TRACE(size);
    const std::uint16_t kermit = Crc16KermitBitwise(data, size), umts = Crc16UmtsBitwise(data, size);
    ASSERT_EQ(Crc16Kermit(data, size), kermit);
    ASSERT_EQ(Crc16Umts(data, size), umts);
    ASSERT_EQ(Crc16KermitTable(data, size), kermit);
    ASSERT_EQ(Crc16UmtsTable(data, size), umts);
  }
  EXPECT_EQ(Crc16Kermit(pool.data(), pool.size()), Crc16KermitBitwise(pool.data(), pool.size()));
  EXPECT_EQ(Crc16Umts(pool.data(), pool.size()), Crc16UmtsBitwise(pool.data(), pool.size()));
}
