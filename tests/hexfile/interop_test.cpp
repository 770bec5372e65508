// SPDX-License-Identifier: GPL-3.0-or-later
// Files crossing the program's boundary: made by objcopy and srec_cat and
// read here, written here and read by them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "hexfile/ihexreader.h"
#include "hexfile/testfiles.h"

namespace {

// Exchanges hex files with objcopy and srec_cat, so that reader and writer are held to other
// programs' idea of the format and not only to each other. Random bytes go through a peer and are
// loaded into an image, or are saved from an image and turned back into binary by both peers. The
// bytes depend only on size and seed, so a failure can be repeated. Files pass between the steps
// in a folder that belongs to the running test.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  return bytes;
}

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// Checks the status first, with the reader's own reason in the message, since range and bytes mean
// little after an error. The bytes must not be empty, as the last address is at + size - 1.
void ExpectImageHolds(const Tihr& img, std::uint32_t at, const std::string& bytes) {
  ASSERT_EQ(img.Status, 0) << IhexErrorText(img.ErrorReason) << " at line " << img.ErrorLine;
  EXPECT_EQ(img.MinAddr, at);
  EXPECT_EQ(img.MaxAddr, at + bytes.size() - 1);
  std::vector<std::uint8_t> spare;
  EXPECT_EQ(std::memcmp(img.Data.View(at, bytes.size(), spare), bytes.data(), bytes.size()), 0);
}

std::unique_ptr<Tihr> Load(const std::string& name) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->LoadFromFile(name);
  return img;
}

class Interop : public testing::Test {
 protected:
  void RequirePeer(const char* program) {
    if (!OnPath(program)) GTEST_SKIP() << program << " is not installed";
  }
  // Each argument is a string of its own. An exit code other than 0 fails the test with the
  // program's error output.
  void Run(const std::vector<std::string>& argv) {
    const ProcessResult r = RunProcess(argv);
    ASSERT_EQ(r.exitCode, 0) << argv[0] << ": " << r.err;
  }
  // Made anew for each test, as the framework builds a fixture object for each.
  TempDir dir_;
};

TEST_F(Interop, ReadsObjcopyOutput) {
  RequirePeer("objcopy");
  // 200000 bytes cross several 64 KiB blocks, and kImageSize fills the image to its last byte.
  for (const std::size_t size : {std::size_t{3}, std::size_t{200000}, kImageSize}) {
    SCOPED_TRACE(size);
    const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
    WriteFileText(dir_ / "in.bin", bytes);
    Run({"objcopy", "-I", "binary", "-O", "ihex", dir_ / "in.bin", dir_ / "out.hex"});
    // objcopy uses segment records below 1 MiB and a linear one for the last byte.
    if (size == kImageSize) {
      // Makes sure the peer's file really has the record this case is meant to cover.
      ASSERT_NE(ReadFileText(dir_ / "out.hex").find(":020000040010EA"), std::string::npos) << "linear record expected";
    }
    ExpectImageHolds(*Load(dir_ / "out.hex"), 0, bytes);
  }
}

TEST_F(Interop, ReadsSrecCatSegmentOutput) {
  RequirePeer("srec_cat");
  // The second range starts off any block boundary and crosses two; the third ends at 0xFFFFF, one
  // below the last byte.
  const struct {
    std::uint32_t at;
    std::size_t size;
  } cases[] = {{0, 200000}, {0x12345, 0x20000}, {0xF0000, 0x10000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.at));
    const std::string bytes = RandomBytes(c.size, c.at);
    WriteFileText(dir_ / "in.bin", bytes);
    Run({"srec_cat", dir_ / "in.bin", "-binary", "-offset", Hex(c.at), "-o", dir_ / "out.hex", "-intel",
         "--address-length=3", "-obs=32"});
    const std::string text = ReadFileText(dir_ / "out.hex");
    ASSERT_NE(text.find(":02000002"), std::string::npos) << "segment records expected";
    // 20 is the count 32 in hex, twice the length the writer here uses.
    ASSERT_NE(text.find(":20"), std::string::npos) << "32-byte records expected";
    ExpectImageHolds(*Load(dir_ / "out.hex"), c.at, bytes);
  }
}

TEST_F(Interop, PeersReadWhatWeWrite) {
  RequirePeer("objcopy");
  RequirePeer("srec_cat");
  const struct {
    std::uint32_t min, max;
  } cases[] = {
      {0, 2}, {0, 199999}, {0x12345, 0x3FFFF}, {0xFFF00, kImageLast}, {kImageLast, kImageLast}, {0, kImageLast},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.min) + ".." + Hex(c.max));
    auto img = std::make_unique<Tihr>();
    img->Clear();
    img->MinAddr = c.min;
    img->MaxAddr = c.max;
    const std::string bytes = RandomBytes(c.max - c.min + 1, c.max);
    // Copies past the range, which is why MinAddr and MaxAddr are set by hand.
    std::memcpy(img->Data.data() + c.min, bytes.data(), bytes.size());
    ASSERT_TRUE(img->SaveToFile(dir_ / "ours.hex"));

    // A binary from objcopy starts at the lowest address, so no shift is needed.
    Run({"objcopy", "-I", "ihex", "-O", "binary", dir_ / "ours.hex", dir_ / "objcopy.bin"});
    EXPECT_EQ(ReadFileText(dir_ / "objcopy.bin"), bytes) << "objcopy";

    // srec_cat puts each byte at its address in the file, so the negative offset moves the data
    // down to 0; otherwise zeros would come first.
    Run({"srec_cat", dir_ / "ours.hex", "-intel", "-offset", "-" + Hex(c.min), "-o", dir_ / "srec.bin", "-binary"});
    EXPECT_EQ(ReadFileText(dir_ / "srec.bin"), bytes) << "srec_cat";
  }
}

}  // namespace
