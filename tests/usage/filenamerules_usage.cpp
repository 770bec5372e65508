// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of windowrules/filenamerules.h, compiled and run.
#include "windowrules/filenamerules.h"

#include <gtest/gtest.h>

TEST(Usage, Filenamerules) {
  std::string name = "/tmp/image";

  const bool readable = IsReadableName(name);  // Read from file, Re-read file
  name = WithHexExtension(name);               // Write to file, Rewrite file

  EXPECT_TRUE(readable);
  EXPECT_EQ(name, "/tmp/image.hex");
}
