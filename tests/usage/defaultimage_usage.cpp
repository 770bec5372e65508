// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of params/defaultimage.h, compiled and run.
#include "params/defaultimage.h"

#include <gtest/gtest.h>

#include "hexfile/editbuffer.h"
#include "params/defaultsfile.h"
#include "params/paramblock.h"
#include "support/goldens.h"

// Builds a default image in memory in three steps that depend on their order: a fresh image, the
// default lines put into the controls, then the controls encoded into the buffer.
TEST(Usage, Defaultimage) {
  EditBuffer edit;
  std::uint8_t* buffer = edit.Buffer.get();
  std::int32_t total = 0;
  std::unique_ptr<Tihr> held = ClearedImage();
  Tihr& image = *held;
  const std::vector<std::string> lines = BuiltInDefaultLines(',');
  ParamControls controls;
  const char separator = ',';

  FreshImage(buffer, total, image);
  // Takes the same ',' the lines were built with.
  ApplyDefaultLines(lines, controls, ',');   // params/defaultsfile.h
  EncodeBlock(controls, separator, buffer);  // params/paramblock.h

  // Only FreshImage is handed total, which started at 0.
  EXPECT_EQ(total, 512);
  EXPECT_EQ(BlockText(buffer), kDefaultBlockText);
}
