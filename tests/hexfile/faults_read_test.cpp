// SPDX-License-Identifier: GPL-3.0-or-later
// Reading under faults and from hostile files. Nothing may be lost: a read
// that fails leaves the edit buffer and Total as they were, one that does
// not fail reads what the rule-by-rule model reads from the same bytes, no
// read hangs, and the process reads a good file afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "hexfile/faultcheck.h"
#include "hexfile/ihexmodel.h"
#include "hexfile/testfiles.h"
#include "support/immutable.h"
#include "support/isolated_child.h"

namespace {

constexpr std::uint32_t kLast = 0x3FF;

std::string MakeFolder(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) != 0 || ::chmod(path.c_str(), mode) != 0)
    return "setup: mkdir " + path + ": " + std::strerror(errno);
  return "";
}

struct ReadRefusal {
  const char* name;
  const char* target;  // relative to the test's folder
  int error;           // OpenError: errno, 0 for a name that is not a regular file
  // Makes the fault, in the child, as root: "", "skip: why" or what failed.
  std::string (*setup)(const std::string& dir);
};

const ReadRefusal kReadRefusals[] = {
    // Root ignores permission bits: the read is made by nobody.
    {"NoReadPermission", "image.hex", EACCES,
     [](const std::string& dir) -> std::string {
       WriteFileText(dir + "/image.hex", FaultText(0, kLast, 1));
       if (::chmod((dir + "/image.hex").c_str(), 0200) != 0) return "setup: chmod";
       if (auto why = DropRoot(); !why.empty()) return "skip: " + why;
       return "";
     }},
    // Mode 0600: not even its owner may pass through it.
    {"FolderWithoutSearchPermission", "private/image.hex", EACCES,
     [](const std::string& dir) -> std::string {
       if (auto why = MakeFolder(dir + "/private", 0755); !why.empty()) return why;
       WriteFileText(dir + "/private/image.hex", FaultText(0, kLast, 1));
       if (::chmod((dir + "/private").c_str(), 0600) != 0) return "setup: chmod";
       if (auto why = DropRoot(); !why.empty()) return "skip: " + why;
       return "";
     }},
    {"Directory", "image.hex", 0,
     [](const std::string& dir) -> std::string { return MakeFolder(dir + "/image.hex", 0755); }},
    {"LinkToADirectory", "image.hex", 0,
     [](const std::string& dir) -> std::string {
       return ::symlink(dir.c_str(), (dir + "/image.hex").c_str()) == 0 ? "" : "setup: symlink";
     }},
    // Opening a FIFO for reading waits for a writer unless told not to.
    {"FifoWithoutWriter", "image.hex", 0,
     [](const std::string& dir) -> std::string {
       return ::mkfifo((dir + "/image.hex").c_str(), 0644) == 0 ? "" : "setup: mkfifo";
     }},
    // A writer that keeps it open and has written a valid image into it: a
    // read would wait for the end that never comes.
    {"FifoWithAWriterThatNeverCloses", "image.hex", 0,
     [](const std::string& dir) -> std::string {
       const std::string name = dir + "/image.hex";
       if (::mkfifo(name.c_str(), 0644) != 0) return "setup: mkfifo";
       const int fd = ::open(name.c_str(), O_RDWR);  // kept open until the child ends
       const std::string text = FaultText(0, 15, 1);
       if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
         return "setup: cannot fill the FIFO";
       return "";
     }},
};

class ReadFault : public testing::TestWithParam<ReadRefusal> {};

TEST_P(ReadFault, RefusedWithoutHangingAndTheBufferKept) {
  const ReadRefusal& c = GetParam();
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string good = dir / "good.hex";
  WriteFileText(good, FaultText(0, kLast, 2));
  const std::string goodRead = LoadAndDescribe(good);
  ASSERT_NE(goodRead.find("status 0"), std::string::npos) << goodRead;
  const std::string target = dir / c.target;

  const std::string result = InChild([&]() -> std::string {
    ::alarm(30);  // a read that waits ends the child, not the suite
    if (auto why = c.setup(dir.path().string()); !why.empty()) return why;
    const std::string read = LoadAndDescribe(target);
    const std::string next = LoadAndDescribe(good);
    return Expect(read == RefusedRead(c.error), "read: " + read) + Expect(next == goodRead, "next read: " + next);
  });
  Unlock(dir.path());
  SkipOrExpectNone(result);
}

void PrintTo(const ReadRefusal& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Faults, ReadFault, testing::ValuesIn(kReadRefusals),
                         [](const testing::TestParamInfo<ReadRefusal>& info) { return info.param.name; });

// The file's bytes read by LoadFromFile, against the model over the same
// bytes: every field, and the buffer replaced or kept as Status says.
// Returns the record read.
std::unique_ptr<Tihr> ExpectReadAsModel(const std::string& text) {
  TempDir dir;
  const std::string name = dir / "junk.hex";
  WriteFileText(name, text);
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->LoadFromFile(name);
  auto ref = std::make_unique<Tihr>();
  ref->Clear();
  IhexModel(*ref, text.data(), text.size()).Run();
  EXPECT_EQ(img->Status, ref->Status);
  EXPECT_EQ(img->ErrorLine, ref->ErrorLine);
  EXPECT_EQ(img->ErrorReason, ref->ErrorReason);
  EXPECT_EQ(img->MinAddr, ref->MinAddr);
  EXPECT_EQ(img->MaxAddr, ref->MaxAddr);
  EXPECT_TRUE(img->Data == ref->Data);
  const std::string read = LoadAndDescribe(name);
  EXPECT_NE(read.find(img->Status == 0 ? "buffer replaced" : "buffer kept"), std::string::npos) << read;
  return img;
}

constexpr std::string_view kEof = ":00000001FF\r\n";

// The records of a text without its End Of File record and line ends.
std::string OneLine(const std::string& records) {
  std::string line = records.substr(0, records.size() - kEof.size());
  std::erase(line, '\r');
  std::erase(line, '\n');
  return line;
}

TEST(ReadJunk, NulBytesAndEightBitJunk) {
  // Between records all of it is skipped: the image is the clean file's.
  std::string text;
  const std::string clean = FaultText(0, kLast, 4);
  for (std::size_t at = 0, next; at < clean.size(); at = next) {
    next = clean.find('\n', at) + 1;
    text += clean.substr(at, next - at) + std::string("\0\0\x80\xFF\xFE\x1A\r\xC3\xA9 ", 10);
  }
  const auto junky = ExpectReadAsModel(text);
  EXPECT_EQ(junky->Status, 0);
  EXPECT_TRUE(junky->Data == FaultImage(0, kLast, 4)->Data);

  // Inside a record they are bad digits: the record is not applied.
  for (const std::string& bad : {std::string(":0300\0"
                                             "000010203F7\r\n",
                                             19),
                                 std::string(":03000000\xC3\xA9"
                                             "0203F7\r\n"),
                                 std::string(":03000000010203F7\r\n:01000300\xFF"
                                             "4F8\r\n")}) {
    const auto img = ExpectReadAsModel(bad);
    EXPECT_EQ(img->Status, 2);
    EXPECT_EQ(img->ErrorReason, IhexError::BadHexDigit);
  }

  // Random bytes, a quarter of them colons and hex digits so that records
  // now and then begin.
  std::mt19937 rng(9);
  std::string noise(std::size_t{1} << 20, '\0');
  for (char& ch : noise) {
    const unsigned r = rng();
    ch = static_cast<char>(r % 4 == 0 ? ":0123456789ABCDEF"[(r >> 8) % 17] : r >> 16);
  }
  ExpectReadAsModel(noise);
}

TEST(ReadJunk, VeryLongLines) {
  const std::string records = FaultText(0, 0x1FFFF, 5);  // about 360 KB
  const std::string junk(std::size_t{8} << 20, 'x');
  // A comment of 8 MiB between two records.
  EXPECT_EQ(ExpectReadAsModel(":0100000001FE\r\n" + junk + "\r\n" + records)->Status, 0);
  // 8,192 records on one line, repeated to a line of 6 MB.
  std::string many;
  while (many.size() < (std::size_t{6} << 20)) many += OneLine(records);
  const auto img = ExpectReadAsModel(many + std::string(kEof));
  EXPECT_EQ(img->Status, 0);
  EXPECT_TRUE(img->Data == FaultImage(0, 0x1FFFF, 5)->Data);
  // 8 MiB of hex digits after one colon: one record of type FF.
  EXPECT_EQ(ExpectReadAsModel(":" + std::string(std::size_t{8} << 20, 'F'))->Status, 2);
  // An error after long lines is placed on its line: a bad checksum on line 3.
  const auto late = ExpectReadAsModel(junk + "\n" + OneLine(records) + "\n:0100000001FF\r\n");
  EXPECT_EQ(late->ErrorLine, 3u);
  EXPECT_EQ(late->ErrorReason, IhexError::ChecksumMismatch);
}

}  // namespace
