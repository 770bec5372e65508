// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of params/paramblock.h, compiled and run.
#include "params/paramblock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hexfile/editbuffer.h"
#include "params/defaultimage.h"
#include "support/goldens.h"

TEST(Usage, Paramblock) {
  EditBuffer image;
  image.HexImage = ClearedImage();
  FreshImage(image.Buffer.get(), image.Total, *image.HexImage);
  std::copy(kDefaultBlockBytes.begin(), kDefaultBlockBytes.end(), image.Buffer.get() + 10);
  const char separator = ',';

  ParamControls controls;
  DecodeBlock(image.Buffer.get(), separator, controls);  // EConvertError on a non-BCD byte
  controls["speed_kmh"] = "80";
  WriteBlock(controls, separator, image);  // bytes 10..22, and kept in the next save

  EXPECT_EQ(image.Buffer[15], 0xAE);
}
