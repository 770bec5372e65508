// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/writelock.h, compiled and run.
#include "hexfile/writelock.h"

#include <gtest/gtest.h>

#include "hexfile/testfiles.h"

namespace {

bool Replace(const std::string& name, double seconds) {
  WriteLock lock;
  if (!lock.Acquire(name, seconds)) return false;  // another program holds it: write nothing
  // ... read or check the file, save it (hexfile/atomicfile.h) ...
  return true;  // released when `lock` goes
}

}  // namespace

TEST(Usage, Writelock) {
  TempDir dir;
  EXPECT_TRUE(Replace(dir / "a.hex", 0));
}
