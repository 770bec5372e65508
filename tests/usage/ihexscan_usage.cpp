// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/ihexscan.h, compiled and run.
#include "hexfile/ihexscan.h"

#include <gtest/gtest.h>

#include <cstring>

#include "hexfile/image.h"

TEST(Usage, Ihexscan) {
  std::unique_ptr<Tihr> image = ClearedImage();
  Tihr& img = *image;
  const char* piece = ":03000000010203F7\r\n:00000001FF\r\n";
  const auto* text = reinterpret_cast<const unsigned char*>(piece);
  const std::size_t size = std::strlen(piece);
  // The whole text goes to Feed in one call, so the scan is told that nothing follows.
  const bool more = false;

  IhexScan scan(img);
  std::size_t keep = scan.Feed(text, size, more);  // until scan.Ended()

  EXPECT_TRUE(scan.Ended());
  EXPECT_LE(keep, size);
  // The record's three data bytes start at address 0, so the third one lands at index 2.
  EXPECT_EQ(img.Data[2], 3);
}
