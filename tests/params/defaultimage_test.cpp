// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/defaultimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "hexfile/testfiles.h"
#include "params/defaultsfile.h"

namespace {

// Checks how FreshImage resets a buffer, its total and its address range, and which lines
// DefaultLinesAt gives for a path. The first test starts from a larger range and looks one byte
// past the reset area; the second goes from missing paths to a real file and then to names that
// exist but cannot be read.
TEST(DefaultImage, FreshImageResetsTheFirst512BytesAndTheRange) {
  auto image = std::make_unique<Tihr>();
  image->Clear();
  image->MinAddr = 0x40;
  image->MaxAddr = 0x2000;
  auto buffer = std::make_unique<std::uint8_t[]>(kImageSize);  // all 0
  std::int32_t total = 0x2001;
  FreshImage(buffer.get(), total, *image);
  EXPECT_EQ(total, 512);
  EXPECT_EQ(image->MinAddr, 0u);
  EXPECT_EQ(image->MaxAddr, 511u);
  EXPECT_EQ(std::count(buffer.get(), buffer.get() + 512, 0xFF), 512);
  EXPECT_EQ(buffer[512], 0);
}

TEST(DefaultImage, LinesAtAPathCreateNothing) {
  TempDir dir;
  const std::string path = dir / "defaults.txt";
  EXPECT_EQ(DefaultLinesAt(path, ','), BuiltInDefaultLines(','));
  EXPECT_EQ(DefaultLinesAt(dir / "no/folder/defaults.txt", '.'), BuiltInDefaultLines('.'));
  EXPECT_TRUE(dir.Names().empty());

  WriteFileText(path, "0\n1\n2\n3\n4\n5\n6\n7\n8\n");
  EXPECT_EQ(DefaultLinesAt(path + "/below", '.'), BuiltInDefaultLines('.'));
  // The file holds nine lines; the result stops after the eighth, so "8" is dropped.
  EXPECT_EQ(DefaultLinesAt(path, ','), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));

  // Something at the name that cannot be read is reported, not passed over.
  std::filesystem::create_directory(dir / "folder.txt");
  std::vector<std::string> unreadable = {dir / "folder.txt"};
#if !defined(_WIN32)  // Windows lets only some users make symbolic links
  // The target is missing but the name exists, so this must raise an error instead of giving the
  // built-in lines.
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling.txt");
  unreadable.push_back(dir / "dangling.txt");
#endif
  for (const std::string& name : unreadable) {
    SCOPED_TRACE(name);
    EXPECT_THROW(DefaultLinesAt(name, ','), EFOpenError);
  }
}

}  // namespace
