// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/imagebytes.h, compiled and run.
#include "hexfile/imagebytes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "hexfile/image.h"

TEST(Usage, Imagebytes) {
  std::unique_ptr<Tihr> record = ClearedImage();
  Tihr& img = *record;
  const Tihr& constImg = img;
  const std::uint32_t i = 4, j = 0x80000, first = 8;
  const std::uint8_t v = 0x5A;
  const std::uint8_t from[] = {1, 2, 3};
  const std::size_t n = sizeof from;

  img.Data[i] = v;                          // the bytes below i are written first
  const std::uint8_t w = constImg.Data[j];  // 0xFF where never written
  std::memcpy(img.Data.Span(first, n), from, n);
  std::vector<std::uint8_t> spare;
  const std::uint8_t* p = constImg.Data.View(first, n, spare);  // n bytes to read

  EXPECT_EQ(w, 0xFF);
  EXPECT_EQ(constImg.Data[0], 0xFF) << "written below i, still reads as never set";
  EXPECT_EQ(constImg.Data[i], v);
  EXPECT_EQ(std::vector<std::uint8_t>(p, p + n), std::vector<std::uint8_t>(from, from + n));
  EXPECT_TRUE(spare.empty()) << "bytes already written are read in place";
  const std::uint8_t* high = constImg.Data.View(j, n, spare);
  EXPECT_EQ(high, spare.data()) << "bytes never written are copied";
  EXPECT_EQ(high[0], 0xFF);
}
