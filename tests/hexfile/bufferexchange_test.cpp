// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/bufferexchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "hexfile/testfiles.h"

namespace {

// Hex files are read into an edit buffer and written back from it, and single edits are stored,
// with checks on which of buffer, total and record change. The fixture's buffer spans the whole
// image and starts uninitialised, so its tests fill it before relying on its contents. The
// StoreByte test uses an EditBuffer of its own instead.
class BufferExchange : public testing::Test {
 protected:
  TempDir dir_;
  std::unique_ptr<std::uint8_t[]> buffer_{new std::uint8_t[kImageSize]};
};

TEST_F(BufferExchange, AGoodReadReplacesBufferAndTotalAFailedOneNeither) {
  std::fill_n(buffer_.get(), kImageSize, std::uint8_t{0x11});
  std::int32_t total = 77;

  WriteFileText(dir_ / "bad.hex", ":03000000010203F8\r\n");
  for (const std::string& name : {dir_ / "bad.hex", dir_ / "missing.hex"}) {
    EXPECT_NE(LoadIntoBuffer(name, buffer_.get(), total)->Status, 0);
    EXPECT_EQ(total, 77);
    EXPECT_TRUE(std::all_of(buffer_.get(), buffer_.get() + kImageSize, [](std::uint8_t b) { return b == 0x11; }));
  }

  // Data comes over to the end of the last byte's page, the unfilled bytes
  // as 0xFF; the buffer's bytes beyond are left alone.
  WriteFileText(dir_ / "good.hex", ":0100100007E8\r\n:00000001FF\r\n");
  const auto image = LoadIntoBuffer(dir_ / "good.hex", buffer_.get(), total);
  ASSERT_EQ(image->Status, 0);
  EXPECT_EQ(total, 17);
  EXPECT_EQ(buffer_[0x10], 0x07);
  EXPECT_EQ(std::count(buffer_.get(), buffer_.get() + 4096, 0xFF), 4095);
  EXPECT_TRUE(std::all_of(buffer_.get() + 4096, buffer_.get() + kImageSize, [](std::uint8_t b) { return b == 0x11; }));

  // A file of only an end record reads well but brings no data: neither
  // changes.
  WriteFileText(dir_ / "eof.hex", ":00000001FF\r\n");
  EXPECT_EQ(LoadIntoBuffer(dir_ / "eof.hex", buffer_.get(), total)->Status, 0);
  EXPECT_EQ(total, 17);
  EXPECT_EQ(buffer_[0x10], 0x07);
}

// Every cell of the grid's last row and the parameter block of a tiny
// image; never past the record's end.
TEST(TakenBytes, ReachTheEndOfTheLastBytesPage) {
  const struct {
    std::int32_t Total;
    std::size_t Taken;
  } cases[] = {{0, 4096},
               {1, 4096},
               {17, 4096},
               {4096, 4096},
               {4097, 8192},
               {0x100000, 0x100000},
               {static_cast<std::int32_t>(kImageSize), kImageSize}};
  for (const auto& c : cases) EXPECT_EQ(TakenBytes(c.Total), c.Taken) << c.Total;
}

TEST_F(BufferExchange, SaveWritesTheBufferOverTheRecordsRangeAfterAFailedRead) {
  auto image = std::make_unique<Tihr>();
  image->Clear();
  image->MinAddr = 1;
  image->MaxAddr = 2;
  image->Status = 2;
  std::fill_n(buffer_.get(), kImageSize, std::uint8_t{0});
  buffer_[1] = 0xAB;
  buffer_[2] = 0xCD;
  ASSERT_TRUE(SaveFromBuffer(buffer_.get(), *image, dir_ / "out.hex"));
  // Only addresses 1 and 2 are written, with bytes from the buffer rather than the record's
  // cleared Data.
  EXPECT_EQ(ReadFileText(dir_ / "out.hex"), ":02000100ABCD85\r\n:00000001FF\r\n");
  EXPECT_EQ(image->Status, 0);
}

// An edit joins the saved range below it and never narrows it; without a
// record only the buffer changes.
TEST(StoreByte, LowersTheSavedRangeToTheEditOnly) {
  EditBuffer image;
  StoreByte(image, 5, 0x42);
  EXPECT_EQ(image.Buffer[5], 0x42);

  image.HexImage = ClearedImage();
  image.HexImage->MinAddr = 0x100;
  image.HexImage->MaxAddr = 0x1FF;
  // The edits build on each other: 0x20 lowers the minimum, and 0x40 then leaves it there.
  // 0x100000 lies above MaxAddr, so it changes the buffer but not the range.
  const struct {
    std::uint32_t Index, MinAddr;
  } edits[] = {{0x180, 0x100}, {0x20, 0x20}, {0x40, 0x20}, {0x100000, 0x20}, {0, 0}};
  for (const auto& e : edits) {
    StoreByte(image, e.Index, 0x77);
    EXPECT_EQ(image.Buffer[e.Index], 0x77) << e.Index;
    EXPECT_EQ(image.HexImage->MinAddr, e.MinAddr) << e.Index;
    EXPECT_EQ(image.HexImage->MaxAddr, 0x1FFu) << e.Index;
  }
}

}  // namespace
