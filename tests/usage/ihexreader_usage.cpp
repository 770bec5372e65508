// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/ihexreader.h, compiled and run.
#include "hexfile/ihexreader.h"

#include <gtest/gtest.h>

#include "hexfile/image.h"
#include "hexfile/testfiles.h"

// Loads a file with one bad record and turns the outcome into text; the load reports bad content
// through Status, ErrorReason and ErrorLine.
TEST(Usage, Ihexreader) {
  TempDir dir;
  const std::string path = dir / "a.hex";
  // The bytes before the checksum add up to 09, so F7 would bring the sum to 00; F8 leaves 01.
  WriteFileText(path, ":03000000010203F8\r\n");
  std::string shown;
  const auto Show = [&](const char* reason, std::uint32_t line) { shown = std::to_string(line) + ": " + reason; };

  std::unique_ptr<Tihr> img = ClearedImage();
  img->LoadFromFile(path);
  if (img->Status != kStatusGood) Show(IhexErrorText(img->ErrorReason), img->ErrorLine);

  EXPECT_EQ(shown.substr(0, 3), "1: ");
}
