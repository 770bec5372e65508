// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hexfile/ihexmodel.h"
#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/testfiles.h"

namespace {

// Checks how text in Intel HEX form ends up in a Tihr image record, both from memory and from
// files. Small helpers build a cleared record, load a text into it and work out the image a case
// should give; the tests then compare status, address range, bytes and the first error. A table of
// hand-made texts sets the rules one by one, random texts set the reader against a second
// implementation, and the file tests cover loading in windows, loads in parallel, large offsets
// and names that must be refused. A load adds to what a record already holds, so each check starts
// from a cleared one.
struct Run {
  std::uint32_t at;
  std::vector<std::uint8_t> bytes;
};

// Clear gives the state the other helpers count on: every byte 0xFF, Status 0 and an empty range,
// written as MinAddr 0xFFFFFFFF and MaxAddr 0.
std::unique_ptr<Tihr> Cleared() {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  return img;
}

std::unique_ptr<Tihr> Read(const std::string& text) {
  auto img = Cleared();
  img->LoadFromText(text.data(), text.size());
  return img;
}

// The image a cleared record holds once the runs are stored: every other
// byte 0xFF, the range from the lowest to the highest stored byte.
std::unique_ptr<Tihr> Expected(const std::vector<Run>& runs) {
  // The empty range lets the min and max below work from the first byte on: a run of one byte at
  // 0x10 turns 0xFFFFFFFF and 0 into 0x10 and 0x10. With no runs the range stays empty, as it must
  // for texts that store nothing.
  auto img = Cleared();
  for (const Run& r : runs) {
    for (std::size_t k = 0; k < r.bytes.size(); ++k) {
      const auto index = static_cast<std::uint32_t>(r.at + k);
      // Runs are stored in order, so where two overlap the later one wins, as with records in a
      // text.
      img->Data[index] = r.bytes[k];
      img->MinAddr = std::min(img->MinAddr, index);
      img->MaxAddr = std::max(img->MaxAddr, index);
    }
  }
  return img;
}

// The first index at which the two images differ, or -1.
long FirstDifference(const Tihr& a, const Tihr& b) {
  // The comparison of whole images settles the usual case; the slow walk runs only to name the
  // place of a difference.
  if (a.Data == b.Data) return -1;
  for (std::size_t i = 0; i < kImageSize; ++i) {
    if (a.Data[i] != b.Data[i]) return static_cast<long>(i);
  }
  return -1;
}

constexpr auto kBadDigit = IhexError::BadHexDigit;
constexpr auto kChecksum = IhexError::ChecksumMismatch;
constexpr auto kNone = IhexError::None;

// One text with the full outcome of reading it into a cleared record.
struct ReadCase {
  const char* name;
  std::string text;
  // 0 when the text was read without error, 2 after a format error; 1, for a file that could not
  // be opened, can't arise from text in memory.
  int status;
  // Holds also what was stored before or by the record in error: a wrong checksum is found after
  // the bytes are in, while a bad digit keeps its whole record out.
  std::vector<Run> stored;
  // Counted from 1, and 0 when there is no error.
  std::uint32_t line;  // of the first format error
  IhexError reason;
};

// clang-format off
const ReadCase kReadCases[] = {
    {"end record only", ":00000001FF\r\n", 0, {}, 0, kNone},
    {"three bytes", ":03000000010203F7\r\n:00000001FF\r\n", 0, {{0, {1, 2, 3}}}, 0, kNone},
    {"lower case digits", ":0300000001abcd84\n:00000001ff\n", 0, {{0, {1, 0xAB, 0xCD}}}, 0, kNone},
    {"no end record", ":03000000010203F7\r\n", 0, {{0, {1, 2, 3}}}, 0, kNone},
    {"no line end after the last record", ":03000000010203F7", 0, {{0, {1, 2, 3}}}, 0, kNone},
    {"empty text", "", 0, {}, 0, kNone},
    {"text without records", "hello\r\nworld\r\n", 0, {}, 0, kNone},
    {"text before, between and after records",
     "header\r\n:03000000010203F7 trailing\r\n\r\n# note\r\n:00000001FF\r\n",
     0, {{0, {1, 2, 3}}}, 0, kNone},
    {"anything after the end record", ":00000001FF\r\n:0G:zz\r\n:0000000000\r\n", 0, {}, 0, kNone},
    {"later record overwrites", ":0400000001020304F2\r\n:020002000909EA\r\n", 0, {{0, {1, 2, 9, 9}}}, 0, kNone},
    {"record runs past 64 KiB without wrapping", ":10FFF800000102030405060708090A0B0C0D0E0F81\r\n", 0,
     {{0xFFF8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}}, 0, kNone},
    {"segment base", ":020000021000EC\r\n:01000000AA55\r\n", 0, {{0x10000, {0xAA}}}, 0, kNone},
    {"linear base reaches the last byte", ":020000040010EA\r\n:0100000055AA\r\n", 0, {{0x100000, {0x55}}}, 0,
     kNone},
    {"segment FFFF:0010 is the last byte", ":02000002FFFFFE\r\n:010010009956\r\n", 0, {{0x100000, {0x99}}}, 0,
     kNone},
    {"linear record cancels the segment base", ":020000021000EC\r\n:020000040001F9\r\n:01000000AA55\r\n", 0,
     {{0x10000, {0xAA}}}, 0, kNone},
    {"segment record cancels the linear base", ":020000040001F9\r\n:020000020000FC\r\n:01000000AA55\r\n", 0,
     {{0, {0xAA}}}, 0, kNone},
    {"lone colon at the end", ":03000000010203F7\r\n:", 0, {{0, {1, 2, 3}}}, 0, kNone},
    {"colon and 00 at the end", ":03000000010203F7\r\n:00", 0, {{0, {1, 2, 3}}}, 0, kNone},
    {"half a pair at the end", ":03000000010203F7\r\n:G", 0, {{0, {1, 2, 3}}}, 0, kNone},

    {"data record with count 0", ":0000000000\r\n", 2, {}, 1, IhexError::EmptyDataRecord},
    {"byte above the last address, the one below kept", ":020000040010EA\r\n:020000001122CB\r\n", 2,
     {{0x100000, {0x11}}}, 2, IhexError::AddressTooHigh},
    {"index wraps at 2^32", ":02000004FFFFFC\r\n:02FFFF00778801\r\n", 2, {{0, {0x88}}}, 2,
     IhexError::AddressTooHigh},
    {"wrong checksum: stored, nothing after it read", ":03000000010203F8\r\n:01001000AA45\r\n", 2,
     {{0, {1, 2, 3}}}, 1, kChecksum},
    {"bad pair: its record not applied, earlier ones kept", ":01001000AA45\r\n:03000000010G03F7\r\n", 2,
     {{0x10, {0xAA}}}, 2, kBadDigit},
    {"blank inside a record", ":03000000 010203F7\r\n", 2, {}, 1, kBadDigit},
    {"full record with a bad last checksum digit", ":10002000080102030405060708090A0B0C0D0E0F5 \r\n:00000001FF\r\n", 2, {}, 1,
     kBadDigit},
    {"full record across the last address", ":02000004000FEB\r\n:10FFF800202122232425262728292A2B2C2D2E2F81\r\n:00000001FF\r\n",
     2, {{0xFFFF8, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28}}}, 2, IhexError::AddressTooHigh},
    {"line end inside a record", ":030000\r\n00010203F7\r\n", 2, {}, 1, kBadDigit},
    {"bad pair cut by the end", ":0G", 2, {}, 1, kBadDigit},
    {"record cut off by the end", ":01001000AA45\r\n:0300000001", 2, {{0x10, {0xAA}}}, 2, kChecksum},
    {"count pair alone at the end", ":10", 2, {}, 1, kChecksum},
    {"segment record with an address field", ":020001021000EB\r\n:01000000AA55\r\n", 2, {}, 1,
     IhexError::BadExtendedRecord},
    {"linear record with count 3", ":03000004000102F6\r\n", 2, {}, 1, IhexError::BadExtendedRecord},
    {"start record with count 3", ":03000005010203F2\r\n", 2, {}, 1, IhexError::BadExtendedRecord},
    {"end record with count 1", ":0100000100FE\r\n", 2, {}, 1, IhexError::BadEofRecord},
    {"record type 06", ":00000006FA\r\n", 2, {}, 1, IhexError::UnknownType},
    {"error line counts line feeds", "\n\r\n:0100100007E8\n\n:00000006FA\n", 2, {{0x10, {7}}}, 5,
     IhexError::UnknownType},
    {"checksum reported before the address", ":020000040010EA\r\n:020000001122CC\r\n", 2,
     {{0x100000, {0x11}}}, 2, kChecksum},
};
// clang-format on

TEST(IhexReader, EdgeCases) {
  // Each row gets a record of its own, so no bytes or error state pass from one case to the next.
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    const auto img = Read(c.text);
    const auto want = Expected(c.stored);
    EXPECT_EQ(img->Status, c.status);
    EXPECT_EQ(img->MinAddr, want->MinAddr);
    EXPECT_EQ(img->MaxAddr, want->MaxAddr);
    EXPECT_EQ(FirstDifference(*img, *want), -1);
    // Compared for good texts too, where the line must be 0 and the reason None.
    EXPECT_EQ(img->ErrorLine, c.line);
    EXPECT_EQ(img->ErrorReason, c.reason);
  }
}

TEST(IhexReader, StartRecordsSetValuesThatClearKeeps) {
  // Type 05 holds one 32-bit value, high byte first; type 03 splits the same four bytes 12 34 56
  // 78 into segment 0x1234 and offset 0x5678. For the first record 04+05+12+34+56+78 is 0x11D, so
  // its checksum is E3.
  const std::string text = ":0400000512345678E3\r\n:0400000312345678E5\r\n";
  auto img = Read(text);
  EXPECT_EQ(img->Status, 0);
  EXPECT_EQ(img->StartLinear, 0x12345678u);
  EXPECT_EQ(img->StartSeg, 0x1234u);
  EXPECT_EQ(img->StartOfs, 0x5678u);
  // Start records store no data, so the range is still the empty one.
  EXPECT_EQ(img->MinAddr, 0xFFFFFFFFu);

  img->Clear();
  EXPECT_EQ(img->StartLinear, 0x12345678u);
  EXPECT_EQ(img->StartSeg, 0x1234u);
  EXPECT_EQ(img->StartOfs, 0x5678u);

  // A start record with a wrong checksum still takes effect.
  const std::string badSum = ":0400000500000001F5\r\n";
  // The bytes 04, 05 and 01 add up to 0x0A, which needs the checksum F6; F5 is one off.
  // StartLinear held 0x12345678 until here, so the value 1 can only come from this record.
  img->LoadFromText(badSum.data(), badSum.size());
  EXPECT_EQ(img->Status, 2);
  EXPECT_EQ(img->StartLinear, 1u);
}

TEST(IhexReader, AppliesNothingWhileStatusIsSet) {
  const std::string text = ":03000000010203F7\r\n";
  auto img = Cleared();
  // Set by hand in place of an earlier failed load. The text itself is good, so only the status
  // can keep it out.
  img->Status = 2;
  img->LoadFromText(text.data(), text.size());
  EXPECT_EQ(img->Status, 2);
  // Had the record been applied, MaxAddr would be 2 and Data[0] would be 1.
  EXPECT_EQ(img->MaxAddr, 0u);
  EXPECT_EQ(img->Data[0], 0xFF);
}

// Random texts, mostly broken in the ways the cases above are, read by the
// reader and by the rule-by-rule model into cleared records.
TEST(IhexReader, AgreesWithModelOnRandomTexts) {
  // With a fixed seed and plain remainders instead of library distributions, the same numbers are
  // drawn in every run, so a failing round can be repeated.
  std::mt19937 rng(20240521);
  // Gives 0 to n - 1; n must be above 0.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Pieces of text put between records. The pick(8) that chooses one must match the number of
  // entries.
  const char* const noise[] = {"\r\n", "\n", " ", ":", "G", "x", "0", "\r\n\r\n"};
  auto img = std::make_unique<Tihr>();
  auto ref = std::make_unique<Tihr>();
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int records = 1 + pick(6);
    for (int r = 0; r < records; ++r) {
      // Six in ten are data records at once; the rest draw from 0 to 7, where 6 and 7 are types
      // the reader must refuse.
      const int type = pick(10) < 6 ? 0 : pick(8);
      // Data counts run from 0, itself an error, to 19. Other types mostly get 2 or 4, the right
      // count for base and start records, and one time in four a count from 0 to 5 that is often
      // wrong.
      const int count = type == 0 ? pick(20) : (pick(4) == 0 ? pick(6) : (type == 2 || type == 4 ? 2 : 4));
      // Base records need a zero address field, so zero is drawn far more often than chance would
      // give it; otherwise nearly all of them would be refused.
      const int address = pick(3) == 0 ? 0 : pick(0x10000);
      std::vector<int> bytes = {count, address >> 8, address & 0xFF, type};
      for (int k = 0; k < count; ++k) {
        // Linear bases near the image, and now and then one that wraps.
        if (type == 4 && k < 2) {
          // The bytes 00 10 give base 0x100000, where only offset 0 is still inside the image, and
          // 00 11 lies wholly above it. FF is drawn for each byte on its own.
          bytes.push_back(pick(8) == 0 ? 0xFF : k == 0 ? 0 : pick(0x12));
        } else {
          bytes.push_back(pick(256));
        }
      }
      int sum = 0;
      for (int b : bytes) sum += b;
      // The outer remainder turns 256 into 0 when the sum is a multiple of 256. The xor binds
      // last, so one time in twelve the lowest bit of the finished checksum is flipped, F7
      // becoming F6.
      bytes.push_back((256 - sum % 256) % 256 ^ (pick(12) == 0 ? 1 : 0));
      std::string rec = ":";
      char pair[3];
      for (int b : bytes) {
        // The case is drawn for each pair, so one record can mix upper and lower case digits.
        std::snprintf(pair, sizeof pair, pick(4) == 0 ? "%02x" : "%02X", b);
        rec += pair;
      }
      // Starts at 1 to keep the colon, so the text is still taken for a record and goes wrong
      // inside it. The four choices are a non-digit, a blank, a second colon and a line feed.
      if (pick(15) == 0) rec[1 + pick(static_cast<int>(rec.size()) - 1)] = "G :\n"[pick(4)];
      text += rec;
      // One time in eight the next record follows on the same line.
      if (pick(8) != 0) text += "\r\n";
      if (pick(10) == 0) text += noise[pick(8)];
    }
    // The new length may be anything from 0 to the full size, so a cut can fall inside a record or
    // leave an empty text.
    if (pick(3) == 0) text.resize(static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1)));

    // Clear keeps the start values, so those of earlier rounds remain. They can still be compared,
    // as both records have been through the same texts.
    img->Clear();
    ref->Clear();
    img->LoadFromText(text.data(), text.size());
    IhexModel(*ref, text.data(), text.size()).Run();
    SCOPED_TRACE(text);
    // Fatal checks stop at the first round that differs, with its text in the trace.
    ASSERT_EQ(img->Status, ref->Status);
    ASSERT_EQ(img->MinAddr, ref->MinAddr);
    ASSERT_EQ(img->MaxAddr, ref->MaxAddr);
    ASSERT_EQ(img->StartSeg, ref->StartSeg);
    ASSERT_EQ(img->StartOfs, ref->StartOfs);
    ASSERT_EQ(img->StartLinear, ref->StartLinear);
    ASSERT_EQ(img->ErrorLine, ref->ErrorLine);
    ASSERT_EQ(img->ErrorReason, ref->ErrorReason);
    ASSERT_EQ(FirstDifference(*img, *ref), -1);
  }
}

TEST(IhexReaderFile, ReadsARegularFile) {
  TempDir dir;
  const std::string name = dir / "a.hex";
  WriteFileText(name, ":03000000010203F7\r\n:00000001FF");
  auto img = Cleared();
  // The end record has no line end here, and the load must still finish with status 0.
  img->LoadFromFile(name);
  EXPECT_EQ(img->Status, 0);
  EXPECT_EQ(img->FileName, name);
  EXPECT_EQ(img->MaxAddr, 2u);
  EXPECT_EQ(img->Data[2], 3);

  // The same record again on top: the text block of the first load is reused.
  WriteFileText(name, ":0100000009F6\r\n");
  // There is no Clear in between: byte 0 changes from 1 to 9 while byte 1 keeps the 2 of the first
  // load.
  img->LoadFromFile(name);
  EXPECT_EQ(img->Status, 0);
  EXPECT_EQ(img->Data[0], 9);
  EXPECT_EQ(img->Data[1], 2);
}

// A file is read a window at a time: records cut by a window's end, at
// every offset within a record, read as they do from one block of text, and
// the line of an error counts the line feeds of every window before it.
TEST(IhexReaderFile, WindowsReadLikeOneText) {
  TempDir dir;
  std::string records;
  // The longest record is 77 characters with its CR LF, so it fits with the closing zero.
  char line[96];
  for (unsigned i = 0; i < 6000; ++i) {
    const unsigned count = i % 7 == 0 ? 32 : 16;  // lines of 45 and 77 bytes
    // The count plus both bytes of the address field; type 00 adds nothing. For i = 0x123 the
    // address is 0x1230, and the two terms give 0x12 and 0x30.
    unsigned sum = count + (i >> 4 & 0xFF) + (i << 4 & 0xF0);
    // Addresses start again at 0 from i = 4096, so later records overwrite earlier ones and a
    // record lost or read twice out of order can show in the bytes. Record 4095 has 32 bytes at
    // 0xFFF0 and so ends at 0x1000F.
    int n = std::snprintf(line, sizeof line, ":%02X%04X00", count, i << 4 & 0xFFFF);
    for (unsigned k = 0; k < count; ++k) {
      n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X", (i + k) & 0xFF);
      sum += (i + k) & 0xFF;
    }
    std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X\r\n", (256 - sum % 256) % 256);
    records += line;
  }
  const std::string name = dir / "big.hex";
  auto fromFile = Cleared();
  // The first tail ends the text well. The second has checksum E7 where E8 is right, so its error
  // line depends on every line feed before it.
  for (const char* tail : {":00000001FF\r\n", ":0100100007E7\r\n"}) {
    // Each step moves all records three bytes on against the window ends, and adds three lines to
    // the count as well.
    for (std::size_t shift = 0; shift < 80; shift += 3) {
      SCOPED_TRACE(testing::Message() << tail << " shifted by " << shift);
      const std::string text = std::string(shift, '\n') + records + tail;
      WriteFileText(name, text);
      fromFile->Clear();
      fromFile->LoadFromFile(name);
      const auto fromText = Read(text);
      ASSERT_EQ(fromFile->Status, fromText->Status);
      ASSERT_EQ(fromFile->ErrorLine, fromText->ErrorLine);
      ASSERT_EQ(fromFile->MinAddr, fromText->MinAddr);
      ASSERT_EQ(fromFile->MaxAddr, fromText->MaxAddr);
      ASSERT_EQ(FirstDifference(*fromFile, *fromText), -1);
    }
  }
  // The record still holds the last load: the tail with the wrong checksum, shifted by 78.
  EXPECT_EQ(fromFile->Status, 2);
  EXPECT_EQ(fromFile->ErrorLine, 78u + 6001u);
  EXPECT_EQ(fromFile->ErrorReason, IhexError::ChecksumMismatch);

  // A broken record with a line feed in it, cut by the end of the first window.
  WriteFileText(name, std::string(65530, '\n') + ":01\n0000" + records);
  fromFile->Clear();
  fromFile->LoadFromFile(name);
  EXPECT_EQ(fromFile->Status, 2);
  EXPECT_EQ(fromFile->ErrorLine, 65531u);
  EXPECT_EQ(fromFile->ErrorReason, IhexError::BadHexDigit);
}

// Loads of files of several windows each, in threads at once, each into a
// record of its own, read what one load alone reads.
TEST(IhexReaderFile, LoadsInSeveralThreadsAtOnce) {
  constexpr unsigned kThreads = 4;
  TempDir dir;
  std::vector<std::unique_ptr<Tihr>> expected;
  for (unsigned t = 0; t < kThreads; ++t) {
    auto img = Cleared();
    // The term i * 7 repeats every 256 bytes, so i >> 9 is added to tell distant stretches apart,
    // and t * 31 makes the files differ. Text that strayed from one load into another would show.
    for (std::uint32_t i = 0; i <= 0x3FFFF; ++i) img->Data[i] = static_cast<std::uint8_t>(i * 7 + t * 31 + (i >> 9));
    // Storing into Data directly does not move the range, and the writer goes by the range.
    img->MinAddr = 0;
    img->MaxAddr = 0x3FFFF;
    WriteFileText(dir / ("in" + std::to_string(t) + ".hex"), IhexText(*img));
    expected.push_back(std::move(img));
  }
  // One element for each thread, so the counts need no lock.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < kThreads; ++t) {
    // t is copied because the loop goes on changing it. All else is shared by reference, and
    // outlives the threads through the join below.
    threads.emplace_back([&, t] {
      auto img = Cleared();
      for (int round = 0; round < 16; ++round) {
        img->Clear();
        img->LoadFromFile(dir / ("in" + std::to_string(t) + ".hex"));
        // Failures are only counted here and checked once the threads are done.
        if (img->Status != kStatusGood || img->MaxAddr != 0x3FFFF || !(img->Data == expected[t]->Data)) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0)) << "loads that read something else, by thread";
}

// Sizes and positions are 64-bit: a record after 2 GiB of zero bytes (a
// sparse file, so it takes no disk) is read and applied.
TEST(IhexReaderFile, ReadsPastTwoGiB) {
  TempDir dir;
  const std::string name = dir / "sparse.hex";
  const std::string record = ":0100100007E8\r\n";
  {
    // The inner block closes the file before it is loaded.
    std::ofstream out(name, std::ios::binary);
    // 4096 bytes past 2^31, so the position does not fit a signed 32-bit number. Seeking beyond
    // the end and writing there leaves a hole that reads as zero bytes.
    out.seekp(std::streamoff{0x80001000});
    out << record;
    ASSERT_TRUE(out.flush());
  }
  auto img = Cleared();
  img->LoadFromFile(name);
  EXPECT_EQ(img->Status, 0);
  EXPECT_EQ(img->MinAddr, 0x10u);
  EXPECT_EQ(img->Data[0x10], 7);
}

TEST(IhexReaderFile, RefusesWhatIsNotAReadableRegularFile) {
#if defined(_WIN32)
  GTEST_SKIP() << "FIFOs, /dev/zero and alarm() are POSIX's";
#else
  TempDir dir;
  const std::string fifo = dir / "fifo.hex";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string name;
    // The errno of a failed open, or 0 for a name that exists but is not a regular file.
    int error;  // OpenError
  } cases[] = {
      {"missing file", dir / "missing.hex", ENOENT},
      {"folder", dir.path().string(), 0},
      {"FIFO without a writer", fifo, 0},
      {"device", "/dev/zero", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto img = Cleared();
    // A mark that must outlast the refused load.
    img->Data[5] = 0x42;
    // An open that waited for a writer would hang: the alarm ends the test
    // program instead.
    ::alarm(30);
    // The alarm also covers a read of /dev/zero, which would find no end.
    img->LoadFromFile(c.name);
    ::alarm(0);
    EXPECT_EQ(img->Status, 1);
    EXPECT_EQ(img->OpenError, c.error);
    EXPECT_EQ(img->FileName, c.name);
    EXPECT_EQ(img->Data[5], 0x42);
    EXPECT_EQ(img->MinAddr, 0xFFFFFFFFu);
  }
#endif
}

}  // namespace
