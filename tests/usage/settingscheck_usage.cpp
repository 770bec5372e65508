// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of params/settingscheck.h, compiled and run.
#include "params/settingscheck.h"

#include <gtest/gtest.h>

#include "hexfile/editbuffer.h"

TEST(Usage, Settingscheck) {
  EditBuffer image;
  const std::uint8_t* buffer = image.Buffer.get();
  const char separator = ',';

  std::vector<std::string> lines = OutOfRangeSettings(buffer, separator, 0, 22);
  const bool ask = !lines.empty();  // before the write, listing the lines

  EXPECT_TRUE(ask);
}
