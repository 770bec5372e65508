// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/bufferexchange.h, compiled and run.
#include "hexfile/bufferexchange.h"

#include <gtest/gtest.h>

#include "hexfile/testfiles.h"

TEST(Usage, Bufferexchange) {
  TempDir dir;
  const std::string name = dir / "a.hex";
  WriteFileText(name, ":03000000010203F7\r\n:00000001FF\r\n");
  EditBuffer image;
  std::uint8_t* buffer = image.Buffer.get();
  std::int32_t total = 0;
  std::unique_ptr<Tihr> held = ClearedImage();
  const std::uint32_t index = 1;
  const std::uint8_t value = 9;

  auto img = LoadIntoBuffer(name, buffer, total);
  if (img->Status == 0) held = std::move(img);  // else show the read error
  // ...
  StoreByte(image, index, value);  // an edit, kept in the next save
  SaveFromBuffer(buffer, *held, name);

  EXPECT_EQ(total, 3);
}
