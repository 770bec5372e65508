// SPDX-License-Identifier: GPL-3.0-or-later
// A cleared record writes Data's memory only as far as bytes are written.
// Read through any path, it must give the same outcome and the same saved
// bytes as a record whose every byte was written, also when the record held
// a bigger image before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hexfile/binfile.h"
#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/testfiles.h"

namespace {

// Bytes set in an image, as runs of (first address, count); the value of a
// byte is made from its address, never 0xFF.
struct Run {
  std::uint32_t first, count;
};

std::uint8_t ValueAt(std::uint32_t address) { return static_cast<std::uint8_t>((address * 7 + address / 253) % 255); }

std::string HexOf(const std::vector<Run>& runs) {
  const std::unique_ptr<Tihr> img = ClearedImage();
  for (const Run& run : runs) {
    for (std::uint32_t a = run.first; a < run.first + run.count; ++a) img->Data[a] = ValueAt(a);
    img->MinAddr = std::min(img->MinAddr, run.first);
    img->MaxAddr = std::max(img->MaxAddr, run.first + run.count - 1);
  }
  return IhexText(*img);
}

struct Saved {
  std::uint8_t status;
  std::uint32_t minAddr, maxAddr;
  std::string hex, bin;
};

Saved SaveBoth(const Tihr& img, const TempDir& dir) {
  Saved saved{img.Status, img.MinAddr, img.MaxAddr, IhexText(img), {}};
  if (SaveBinFile(img, dir / "out.bin")) saved.bin = ReadFileText(dir / "out.bin");
  return saved;
}

void ExpectSame(const Saved& onDemand, const Saved& whole) {
  EXPECT_EQ(onDemand.status, whole.status);
  EXPECT_EQ(onDemand.minAddr, whole.minAddr);
  EXPECT_EQ(onDemand.maxAddr, whole.maxAddr);
  EXPECT_TRUE(onDemand.hex == whole.hex) << "Intel HEX texts differ";
  EXPECT_TRUE(onDemand.bin == whole.bin) << "binary files differ";
}

struct Case {
  const char* name;
  std::vector<Run> runs;
};

const Case kCases[] = {
    {"one byte", {{0x10, 1}}},
    {"the usual 512 bytes", {{0, 512}}},
    {"bytes at both ends, the gap never written", {{0, 16}, {0xFFFF0, 17}}},
    {"only the top byte", {{kImageLast, 1}}},
    {"a third of the image, filled at once", {{0, 0x50000}}},
    {"pages apart, out of order", {{0x9000, 40}, {0x1FF8, 20}, {0x40000, 3}}},
};

// A cleared record with every byte of Data written.
std::unique_ptr<Tihr> WholeImage() {
  std::unique_ptr<Tihr> img = ClearedImage();
  img->Data.data();
  return img;
}

class OnDemand : public testing::TestWithParam<Case> {
 protected:
  TempDir dir_;
};

TEST_P(OnDemand, ReadsAndSavesAsAWholeClearedRecord) {
  const std::string hex = HexOf(GetParam().runs);
  WriteFileText(dir_ / "in.hex", hex);

  const std::unique_ptr<Tihr> whole = WholeImage();
  whole->LoadFromFile(dir_ / "in.hex");
  ASSERT_EQ(whole->Status, kStatusGood);
  const Saved expected = SaveBoth(*whole, dir_);

  // A record that held other bytes everywhere before must not show them.
  const std::unique_ptr<Tihr> reused = ClearedImage();
  std::memset(reused->Data.data(), 0x5A, kImageSize);
  reused->MinAddr = 0;
  reused->MaxAddr = kImageLast;
  reused->Clear();
  reused->LoadFromFile(dir_ / "in.hex");
  ExpectSame(SaveBoth(*reused, dir_), expected);

  const std::unique_ptr<Tihr> text = ClearedImage();
  text->LoadFromText(hex.data(), hex.size());
  ExpectSame(SaveBoth(*text, dir_), expected);

  // The binary file of the same bytes, read back on demand.
  const std::unique_ptr<Tihr> bin = ClearedImage();
  ASSERT_NO_THROW(LoadBinFile(*bin, dir_ / "out.bin"));
  const std::unique_ptr<Tihr> binWhole = WholeImage();
  ASSERT_NO_THROW(LoadBinFile(*binWhole, dir_ / "out.bin"));
  ExpectSame(SaveBoth(*bin, dir_), SaveBoth(*binWhole, dir_));

  // Read as it stands and written out to its end, Data is the whole
  // record's byte for byte.
  EXPECT_TRUE(reused->Data == whole->Data);
  EXPECT_TRUE(whole->Data == reused->Data);
  EXPECT_EQ(std::memcmp(reused->Data.data(), whole->Data.data(), kImageSize), 0);
}

INSTANTIATE_TEST_SUITE_P(Images, OnDemand, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
});

// A range set by hand, past what was written, is saved with its unset bytes
// as 0xFF.
TEST(OnDemandEdges, TheWritersReadUnwrittenBytesAs0xFF) {
  const TempDir dir;
  // One record for each writer, so that neither fills for the other.
  const auto handSet = [](std::unique_ptr<Tihr> img) {
    img->Data[0x20] = 0x01;
    img->MinAddr = 0x20;
    img->MaxAddr = 0x2FFF;
    return img;
  };
  const Saved whole = SaveBoth(*handSet(WholeImage()), dir);
  EXPECT_TRUE(IhexText(*handSet(ClearedImage())) == whole.hex) << "Intel HEX texts differ";
  ASSERT_TRUE(SaveBinFile(*handSet(ClearedImage()), dir / "out.bin"));
  EXPECT_TRUE(ReadFileText(dir / "out.bin") == whole.bin) << "binary files differ";
}

// A read that fails part way keeps what the whole record keeps.
TEST(OnDemandEdges, AFailedReadEndsAsForAWholeRecord) {
  const std::string text = HexOf({{0, 64}}).substr(0, 60) + "zz\r\n" + HexOf({{0x2000, 16}});
  const std::unique_ptr<Tihr> whole = WholeImage();
  whole->LoadFromText(text.data(), text.size());
  const std::unique_ptr<Tihr> onDemand = ClearedImage();
  onDemand->LoadFromText(text.data(), text.size());
  EXPECT_EQ(onDemand->Status, kStatusFormatError);
  EXPECT_EQ(onDemand->ErrorLine, whole->ErrorLine);
  EXPECT_EQ(onDemand->MaxAddr, whole->MaxAddr);
  EXPECT_TRUE(onDemand->Data == whole->Data);
}

// Comparing, copying out and reading bytes above what was written: each
// sees 0xFF there, and a byte set high up in one record tells it apart.
TEST(OnDemandEdges, UnwrittenBytesReadAs0xFFEverywhere) {
  const std::unique_ptr<Tihr> low = ClearedImage();
  low->Data[5] = 0x42;
  const std::unique_ptr<Tihr> high = WholeImage();
  high->Data[5] = 0x42;
  const Tihr& seen = *low;
  EXPECT_EQ(seen.Data[5], 0x42);
  EXPECT_EQ(seen.Data[kImageLast], 0xFF);
  EXPECT_TRUE(low->Data == high->Data);

  std::vector<std::uint8_t> spare;
  const std::uint8_t* across = seen.Data.View(4094, 4, spare);
  EXPECT_EQ(std::vector<std::uint8_t>(across, across + 4), std::vector<std::uint8_t>(4, 0xFF));
  std::uint8_t copied[3] = {};
  seen.Data.CopyTo(4, 3, copied);
  EXPECT_EQ(copied[1], 0x42);
  EXPECT_EQ(copied[2], 0xFF);

  for (const std::uint32_t at : {std::uint32_t{0x8000}, kImageLast}) {
    high->Data[at] = 0x00;
    EXPECT_FALSE(low->Data == high->Data) << "byte " << at;
    EXPECT_FALSE(high->Data == low->Data) << "byte " << at;
    high->Data[at] = 0xFF;
  }
}

}  // namespace
