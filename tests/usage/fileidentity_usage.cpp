// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/fileidentity.h, compiled and run.
#include "hexfile/fileidentity.h"

#include <gtest/gtest.h>

#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/image.h"
#include "hexfile/testfiles.h"

TEST(Usage, Fileidentity) {
  TempDir dir;
  const std::string name = dir / "a.hex";
  WriteFileText(name, ":03000000010203F7\r\n:00000001FF\r\n");

  std::unique_ptr<Tihr> img = ClearedImage();
  FileIdentity seen = LoadIhexFile(*img, name);  // what the read took in (hexfile/ihexreader.h)
  // ...
  const bool touched = CompareIdentity(seen, IdentifyFile(name, seen.Extent)) != FileChange::Same;
  if (!touched && img->SaveToFile(name)) seen = IdentityOfWrite(name, IhexText(*img));

  EXPECT_FALSE(touched);
  EXPECT_EQ(CompareIdentity(seen, IdentifyFile(name, seen.Extent)), FileChange::Same);
}
