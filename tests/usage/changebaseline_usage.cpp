// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexview/changebaseline.h, compiled and run.
#include "hexview/changebaseline.h"

#include <gtest/gtest.h>

#include "hexfile/editbuffer.h"

TEST(Usage, Changebaseline) {
  EditBuffer image;
  std::uint8_t* buffer = image.Buffer.get();
  const std::int32_t total = 32, i = 4;
  ChangeBaseline baseline;
  bool ask = false;
  std::uint8_t was = 0xFF;

  baseline.Take(buffer, total);  // after a read, write, Defaults, Empty
  buffer[i] = 7;
  if (baseline.Differs(buffer, i)) was = baseline.Was(i);  // the cell's mark and old value
  if (baseline.AnyDiffers(buffer)) ask = true;             // ask before the command goes on

  EXPECT_EQ(was, 0);
  EXPECT_TRUE(ask);
}
