// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/atomicfile.h, compiled and run.
#include "hexfile/atomicfile.h"

#include <gtest/gtest.h>

#include "hexfile/testfiles.h"

TEST(Usage, Atomicfile) {
  TempDir dir;
  const std::string name = dir / "a.txt";
  const char text[] = "text";
  const std::size_t size = 4;

  AtomicFile file(name);   // EInOutError when the folder cannot take it
  file.Write(text, size);  // as often as needed
  file.Commit();

  EXPECT_EQ(ReadFileText(name), "text");
}
