// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/image.h, compiled and run.
#include "hexfile/image.h"

#include <gtest/gtest.h>

#include "hexfile/testfiles.h"

TEST(Usage, Image) {
  TempDir dir;
  const std::string path = dir / "a.hex";
  WriteFileText(path, ":03000000010203F7\r\n:00000001FF\r\n");

  std::unique_ptr<Tihr> img = ClearedImage();
  img->LoadFromFile(path);                     // then look at Status (hexfile/ihexreader.h)
  const bool written = img->SaveToFile(path);  // true when a file was written (hexfile/ihexwriter.h)

  EXPECT_EQ(img->Status, kStatusGood);
  EXPECT_TRUE(written);
}
