// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/testfiles.h"

namespace {

// A cleared image whose range min..max holds 0xFF, or the given fill.
std::unique_ptr<Tihr> Image(std::uint32_t min, std::uint32_t max) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  // No bytes need storing, as a cleared image is 0xFF throughout. Nothing checks the range, so
  // tests can also ask for an empty one or one that runs too far.
  img->MinAddr = min;
  img->MaxAddr = max;
  return img;
}

// Takes upper-case digits only, so a lower-case one makes its line show as "!".
int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The records of a text in short form, with runs of full records at
// consecutive addresses folded: "S1000" an Extended Segment Address record,
// "D0010+16x4" four Data records of 16 bytes from address field 0x0010, "E"
// the End Of File record. Every line is checked on the way: ":", upper-case
// digit pairs, the count, the checksum and CR LF; a bad one shows as "!".
std::string Layout(const std::string& text) {
  std::ostringstream out;
  std::string pendingData;
  // The run not yet printed: address field of its first record, bytes in each record, and number
  // of records. A runLength of 0 means there is none.
  unsigned runAddress = 0, runCount = 0, runLength = 0;
  // Has to come before any other token for a complete line, or the tokens would leave the order of
  // the records.
  auto flush = [&] {
    if (runLength == 0) return;
    char token[32];
    std::snprintf(token, sizeof token, runLength > 1 ? " D%04X+%ux%u" : " D%04X+%u", runAddress, runCount, runLength);
    out << token;
    runLength = 0;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      out << " !unterminated";
      break;
    }
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    std::vector<unsigned> bytes;
    // The shortest record is a colon and five pairs: count, two address bytes, type and checksum,
    // 11 characters. The odd length makes sure that line[i + 1] exists for every pair.
    bool ok = line.size() >= 11 && line[0] == ':' && line.size() % 2 == 1;
    for (std::size_t i = 1; ok && i < line.size(); i += 2) {
      const int hi = Digit(line[i]);
      const int lo = Digit(line[i + 1]);
      ok = hi >= 0 && lo >= 0;
      bytes.push_back(static_cast<unsigned>(hi * 16 + lo));
    }
    unsigned sum = 0;
    for (unsigned b : bytes) sum += b;
    // The order matters: bytes[0] is read only once ok has shown that there are at least five
    // bytes. With the checksum included the sum must be a multiple of 256, as 01+00+07+00+FF+F9 =
    // 0x200.
    if (!ok || bytes.size() != bytes[0] + 5u || sum % 256 != 0) {
      flush();
      out << " !" << line;
      continue;
    }
    const unsigned count = bytes[0];
    const unsigned address = bytes[1] * 256 + bytes[2];
    const unsigned type = bytes[3];
    // For the range 5..40 the second record has address 0x15 = 5 + 16 * 1 and joins the run; the
    // third, at 0x25, has only 4 bytes and starts a new one.
    if (type == 0 && runLength > 0 && count == runCount && address == runAddress + runCount * runLength) {
      ++runLength;
      continue;
    }
    flush();
    char token[32];
    if (type == 0) {
      runAddress = address;
      runCount = count;
      runLength = 1;
    } else if (type == 2 && count == 2 && address == 0) {
      std::snprintf(token, sizeof token, " S%02X%02X", bytes[4], bytes[5]);
      out << token;
    } else if (type == 1 && count == 0 && address == 0) {
      out << " E";
    } else {
      // A sound record of a kind or shape not expected from the writer.
      out << " ?" << line;
    }
  }
  flush();
  const std::string s = out.str();
  // Every token starts with a blank, and the first one goes.
  return s.empty() ? s : s.substr(1);
}

// Compares whole texts, so digits, checksums and line ends are all held to the letter.
TEST(IhexWriter, GoldenTexts) {
  const struct {
    const char* name;
    std::uint32_t min, max;
    std::string text;
  } cases[] = {
      {"five bytes of 0xFF", 0, 4, ":05000000FFFFFFFFFF00\r\n:00000001FF\r\n"},
      {"four bytes are written too", 0, 3, ":04000000FFFFFFFF00\r\n:00000001FF\r\n"},
      {"one byte", 7, 7, ":01000700FFF9\r\n:00000001FF\r\n"},
      {"across a block end", 0xFFF8, 0x10007,
       ":08FFF800FFFFFFFFFFFFFFFF09\r\n:020000021000EC\r\n:08000000FFFFFFFFFFFFFFFF00\r\n:00000001FF\r\n"},
      {"the last byte", 0x100000, 0x100000, ":02000002FFFFFE\r\n:01001000FFF0\r\n:00000001FF\r\n"},
      {"up to the last byte", 0xFFFFE, 0x100000,
       ":02000002F0000C\r\n:02FFFE00FFFF03\r\n:02000002FFFFFE\r\n:01001000FFF0\r\n:00000001FF\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IhexText(*Image(c.min, c.max)), c.text);
  }

  auto img = Image(0, 2);
  img->Data[0] = 1;
  img->Data[1] = 2;
  img->Data[2] = 3;
  // Set to values other than zero, so a start record would show in the text.
  img->StartSeg = 0x1234;
  img->StartLinear = 0x12345678;
  EXPECT_EQ(IhexText(*img), ":03000000010203F7\r\n:00000001FF\r\n") << "start values are not written";
}

// Records start at the lowest address and are not aligned to 16: 5..40 gives 5..20, 21..36 and
// 37..40. The range 0..0xFFFE has no segment record, while one byte more puts S0000 in front.
TEST(IhexWriter, RecordLayout) {
  const struct {
    std::uint32_t min, max;
    const char* layout;
  } cases[] = {
      {0, 511, "D0000+16x32 E"},
      {5, 40, "D0005+16x2 D0025+4 E"},
      {0, 0xFFFE, "D0000+16x4095 DFFF0+15 E"},
      {0, 0xFFFF, "S0000 D0000+16x4096 E"},
      {0x12345, 0x12350, "S1000 D2345+12 E"},
      {0, 0x2FFFF, "S0000 D0000+16x4096 S1000 D0000+16x4096 S2000 D0000+16x4096 E"},
      {0x1FFF0, 0x20010, "S1000 DFFF0+16 S2000 D0000+16 D0010+1 E"},
      {0xEFFFF, 0x100000, "SE000 DFFFF+1 SF000 D0000+16x4096 SFFFF D0010+1 E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.min << ".." << c.max);
    EXPECT_EQ(Layout(IhexText(*Image(c.min, c.max))), c.layout);
  }
}

TEST(IhexWriter, WholeImageEndsWithTheLastByteUnderSegmentFFFF) {
  const std::string layout = Layout(IhexText(*Image(0, kImageLast)));
  // Each of the 16 blocks of 64 KiB is 4096 records of 16 bytes under a segment of its own, S0000
  // to SF000.
  std::string want = "S0000 D0000+16x4096";
  char block[32];
  for (unsigned k = 1; k < 16; ++k) {
    std::snprintf(block, sizeof block, " S%X000 D0000+16x4096", k);
    want += block;
  }
  // Address 0x100000 would need segment 0x10000, which does not fit four digits. FFFF * 16 + 0x10
  // reaches it instead.
  EXPECT_EQ(layout, want + " SFFFF D0010+1 E");
}

TEST(IhexWriter, WritesNothingWithoutDataOrWithAFailedRead) {
  TempDir dir;
  const std::string existing = dir / "old.hex";
  WriteFileText(existing, "old");
  // The first row has a good status and no data, the others have data and a bad status, so each
  // reason to refuse is met alone.
  const struct {
    const char* name;
    int status;
    std::uint32_t min, max;
  } cases[] = {
      {"cleared image", 0, 0xFFFFFFFF, 0},
      {"file that failed to open", 1, 0, 511},
      {"format error", 2, 0, 511},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto img = Image(c.min, c.max);
    img->Status = static_cast<std::uint8_t>(c.status);
    EXPECT_FALSE(img->SaveToFile(dir / "new.hex"));
    // A refused save must leave an existing file as it was, not emptied; its content is checked
    // after the loop.
    EXPECT_FALSE(img->SaveToFile(existing));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "new.hex"));
  EXPECT_EQ(ReadFileText(existing), "old");
  // Only old.hex is left, so no temporary file stayed behind either.
  EXPECT_EQ(dir.Names().size(), 1u);
}

TEST(IhexWriter, RefusesARangeBeyondData) {
  TempDir dir;
  // Starts on the last valid byte and ends 16 beyond it. The exception must come before a file is
  // created, as the empty folder shows.
  auto img = Image(0x100000, 0x100010);
  EXPECT_THROW(img->SaveToFile(dir / "x.hex"), std::out_of_range);
  EXPECT_THROW(IhexText(*img), std::out_of_range);
  EXPECT_TRUE(dir.Names().empty());
}

// Random images, many crossing 64 KiB blocks, some ending at the last byte:
// what the writer writes, the reader reads back byte for byte.
TEST(IhexWriter, RoundTripsRandomImages) {
  std::mt19937 rng(7);
  auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  auto back = std::make_unique<Tihr>();
  for (int round = 0; round < 120; ++round) {
    // One time in three the start lies within 32 bytes of a block start. For block 0 the
    // subtraction can wrap: 5 - 0x20 becomes 0xFFFFFFE5, which the next line brings down to the
    // last byte.
    std::uint32_t min = pick(3) == 0 ? pick(0x10) * 0x10000 + pick(0x40) - 0x20 : pick(kImageSize);
    min = std::min(min, kImageLast);
    // The long form may give 0, which makes an image of one byte.
    std::uint32_t length = pick(4) == 0 ? pick(0x30000) : pick(0x400) + 1;
    std::uint32_t max = std::min<std::uint32_t>(min + length, kImageLast);
    if (pick(4) == 0) max = kImageLast;
    auto img = Image(min, max);
    for (std::uint32_t i = min; i <= max; ++i) img->Data[i] = static_cast<std::uint8_t>(rng());
    const std::string text = IhexText(*img);

    // The same record serves every round, so Clear has to wipe the bytes of the round before.
    back->Clear();
    back->LoadFromText(text.data(), text.size());
    SCOPED_TRACE(testing::Message() << std::hex << min << ".." << max);
    ASSERT_EQ(back->Status, 0);
    ASSERT_EQ(back->MinAddr, min);
    ASSERT_EQ(back->MaxAddr, max);
    // Compares the bytes outside the range as well, which must be 0xFF in both.
    ASSERT_TRUE(back->Data == img->Data);
  }
}

TEST(IhexWriter, SaveToFileWritesTheTextAndReadsBack) {
  TempDir dir;
  // Begins 16 bytes before the end of the first block and runs through all later ones to the last
  // byte.
  auto img = Image(0xFFF0, kImageLast);
  for (std::uint32_t i = 0xFFF0; i <= kImageLast; ++i) img->Data[i] = static_cast<std::uint8_t>(i * 7);
  const std::string name = dir / "image.hex";
  ASSERT_TRUE(img->SaveToFile(name));
  // The file must hold just what IhexText gives for the same image.
  EXPECT_EQ(ReadFileText(name), IhexText(*img));

  auto back = std::make_unique<Tihr>();
  back->Clear();
  back->LoadFromFile(name);
  EXPECT_EQ(back->Status, 0);
  EXPECT_EQ(back->MinAddr, 0xFFF0u);
  EXPECT_EQ(back->MaxAddr, kImageLast);
  EXPECT_TRUE(back->Data == img->Data);
}

}  // namespace
