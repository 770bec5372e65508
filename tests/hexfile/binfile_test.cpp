// SPDX-License-Identifier: GPL-3.0-or-later
// A binary file that cannot be read is an EInOutError naming it, with the
// reason the CLI prints, and the record's range stays as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "hexfile/binfile.h"
#include "hexfile/testfiles.h"
#include "platform/systemerror.h"

namespace {

TEST(BinFile, AFileThatCannotBeReadRaisesItsReasonAndKeepsTheRange) {
  TempDir dir;
  WriteFileText(dir / "big.bin", std::string(kImageSize + 1, '\x11'));
  std::filesystem::create_directory(dir.path() / "folder");
  struct Case {
    const char* name;
    const char* file;
    std::string reason;
    int code;
  };
  const Case cases[] = {
    {"missing", "none.bin", SystemErrorText(ENOENT), ENOENT},
#if !defined(_WIN32)  // Windows refuses to open a folder at all
    {"a folder", "folder", "not a regular file", 0},
#endif
    {"one byte too many", "big.bin", "larger than 1048577 bytes", EFBIG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<Tihr> img = ClearedImage();
    img->MinAddr = 4;
    img->MaxAddr = 7;
    try {
      LoadBinFile(*img, dir / c.file);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Reason(), c.reason);
      EXPECT_EQ(std::string(e.what()), (dir / c.file) + ": " + c.reason);
      EXPECT_EQ(e.Code, c.code);
    }
    EXPECT_EQ(img->MinAddr, 4u);
    EXPECT_EQ(img->MaxAddr, 7u);
  }
}

TEST(BinFile, AFileOfTheImagesSizeIsReadWhole) {
  TempDir dir;
  WriteFileText(dir / "full.bin", std::string(kImageSize, '\x22'));
  const std::unique_ptr<Tihr> img = ClearedImage();
  LoadBinFile(*img, dir / "full.bin");
  EXPECT_EQ(img->MinAddr, 0u);
  EXPECT_EQ(img->MaxAddr, kImageLast);
  EXPECT_EQ(img->Data[kImageLast], 0x22);
}

}  // namespace
