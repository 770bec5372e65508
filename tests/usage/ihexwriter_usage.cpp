// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/ihexwriter.h, compiled and run.
#include "hexfile/ihexwriter.h"

#include <gtest/gtest.h>

#include "hexfile/image.h"
#include "hexfile/testfiles.h"

TEST(Usage, Ihexwriter) {
  TempDir dir;
  const std::string path = dir / "a.hex";
  std::unique_ptr<Tihr> img = ClearedImage();
  std::string out;

  const bool written = img->SaveToFile(path);  // false: nothing to write, nothing created
  WriteIhexText(*img, [&](const char* p, std::size_t n) { out.append(p, n); });

  EXPECT_FALSE(written);
  EXPECT_EQ(out, "");
}
