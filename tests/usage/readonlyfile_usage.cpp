// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/readonlyfile.h, compiled and run.
#include "hexfile/readonlyfile.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "hexfile/inouterror.h"
#include "hexfile/testfiles.h"

TEST(Usage, Readonlyfile) {
  TempDir dir;
  const std::string name = dir / "a.hex";
  WriteFileText(name, ":00000001FF\r\n");
  char into[64];
  const std::size_t size = sizeof into;

  ReadOnlyFile file(name);                    // EInOutError when it cannot be read
  std::size_t got = file.Read(into, size);    // EInOutError when a read fails
  const FileIdentity seen = file.Identity();  // what the reads took in

  EXPECT_EQ(got, 13u);
  EXPECT_EQ(seen.Extent, 13u);
  EXPECT_EQ(seen.Digest, IdentifyFile(name).Digest);
  EXPECT_EQ(std::string(into, got), ":00000001FF\r\n");
  try {
    ReadOnlyFile missing(dir / "missing.hex");
    ADD_FAILURE() << "a missing file opened";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Code, ENOENT);
  }
}
