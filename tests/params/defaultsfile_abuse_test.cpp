// SPDX-License-Identifier: GPL-3.0-or-later
// defaults.txt under abuse: binary junk, a file of 100 MB, endless lines,
// CR-only line ends, and things at the name that are not a file. Each case
// checks the error text or the block written from the controls, and that
// nothing on disk was created or changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "params/conversions.h"
#include "params/defaultsfile.h"
#include "params/paramblock.h"
#include "support/goldens.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace std::string_literals;

const std::string kBuiltIn = "1\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6,00\r\n";
const Bytes kDefaultBlock(kDefaultBlockBytes.begin(), kDefaultBlockBytes.end());
const ParamControls kBefore{0, true, {"", "a", "b", "c", "d", "", "e", "f"}};

// What Defaults gets from the file: the error, or the controls and the block
// written from them.
struct Outcome {
  std::string error;  // "<type>: <text>", empty when none
  ParamControls controls = kBefore;
  Bytes block;
};

Outcome LoadAndApply(const std::string& path) {
  Outcome o;
  try {
    ApplyDefaultLines(LoadOrCreateDefaults(path, ','), o.controls, ',');
    std::array<std::uint8_t, kBlockLast + 1> buffer{};
    EncodeBlock(o.controls, ',', buffer.data());
    o.block.assign(buffer.begin() + kBlockFirst, buffer.end());
  } catch (const EFOpenError& e) {
    o.error = "EFOpenError: "s + e.what();
  } catch (const EFCreateError& e) {
    o.error = "EFCreateError: "s + e.what();
  } catch (const EConvertError& e) {
    o.error = "EConvertError: "s + e.what();
  } catch (const EListError& e) {
    o.error = "EListError: "s + e.what();
  }
  return o;
}

// The message as what() gives it: a C string, so a NUL byte of the quoted
// line ends it there, as it would in any message box.
std::string AsShown(const std::string& message) { return message.substr(0, message.find('\0')); }

// Bytes read by this process so far, or -1 where the kernel does not count.
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

class DefaultsAbuse : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "defaultsabuse_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "defaults.txt").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void Write(const std::string& content) const { std::ofstream(path_, std::ios::binary) << content; }

  // Every entry below the folder, the folder included, with what lstat says
  // of it: a file or folder created and removed again changes the folder's
  // modification time.
  std::vector<std::string> Snapshot() const {
    std::vector<std::string> entries;
    auto add = [&](const fs::path& p) {
      struct stat st;
      if (::lstat(p.c_str(), &st) != 0) return;
      entries.push_back(p.string() + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                        std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                        std::to_string(st.st_mtim.tv_nsec));
    };
    add(dir_);
    for (const auto& e : fs::recursive_directory_iterator(dir_)) add(e.path());
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(DefaultsAbuse, BinaryJunk) {
  std::string utf16 = "\xFF\xFE";
  for (const char c : kBuiltIn) utf16 += std::string{c, '\0'};
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  const std::string junkLines =
      "1\r\n5\0"
      "0\r\n\xB0\xFF\r\n6\0\r\n\0\r\n1\r\n10\r\n6\0,00\r\n"s;

  const struct {
    const char* name;
    std::string content;
    std::string error;  // empty: the lines apply
    Bytes block;
  } cases[] = {
      {"UTF-8 byte order mark",
       "\xEF\xBB\xBF" + kBuiltIn,
       "EConvertError: '\xEF\xBB\xBF"
       "1' is not a valid integer value",
       {}},
      {"UTF-16",
       utf16,
       "EConvertError: '\xFF\xFE"
       "1\0' is not a valid integer value"s,
       {}},
      {"8-bit line 7", "1\n50\n75\n60\n0\n1\n\xB9\n6,00\n", "EConvertError: '\xB9' is not a valid integer value", {}},
      {"NUL after line 7",
       "1\n50\n75\n60\n0\n1\n10\0\n6,00\n"s,
       "EConvertError: '10\0' is not a valid integer value"s,
       {}},
      // Its line 3 runs from byte 14 to 255.
      {"every byte value",
       everyByte,
       "EFOpenError: Cannot open file \"" + path_ + "\". Line 3 is longer than 64 characters",
       {}},
      {"NUL and 8-bit bytes in the text lines",
       junkLines,
       "",
       {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x10, 0x00, 0x00}},
      {"NUL after the flag",
       "1\n50\n75\n60\n0\n1\0\n10\n6,00\n"s,
       "",
       {0x01, 0x32, 0x00, 0x4B, 0x00, 0x82, 0x06, 0x00, 0x00, 0x00, 0x10, 0x06, 0x00}},
      {"junk after line 8", kBuiltIn + "\0\xFF\r\r\n\x80"s + std::string(5000, '\0'), "", kDefaultBlock},
  };
  for (const auto& c : cases) {
    Write(c.content);
    const auto before = Snapshot();
    const Outcome o = LoadAndApply(path_);
    EXPECT_EQ(o.error, AsShown(c.error)) << c.name;
    EXPECT_EQ(o.block, c.block) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
  }

  // Texts go into the controls byte for byte.
  Write(junkLines);
  const Outcome o = LoadAndApply(path_);
  EXPECT_EQ(o.controls["close_range"],
            "5\0"
            "0"s);
  EXPECT_EQ(o.controls["open_range"], "\xB0\xFF");
  EXPECT_EQ(o.controls["speed_kmh"], "6\0"s);
  EXPECT_EQ(o.controls["throttle_correction"], "\0"s);
  EXPECT_EQ(o.controls["pulses_per_metre"], "6\0,00"s);
}

// Eight short lines and then 100 MB of junk full of line ends, written for
// real: the lines apply, and no more of the file is read than they need.
TEST_F(DefaultsAbuse, HundredMegabytesAfterTheLines) {
  std::string junk(1 << 20, '\0');
  unsigned state = 12345;
  for (char& c : junk) {
    state = state * 1103515245 + 12345;
    c = static_cast<char>(state >> 24);
  }
  {
    std::ofstream out(path_, std::ios::binary);
    out << kBuiltIn;
    for (int i = 0; i < 100; ++i) out << junk;
    ASSERT_TRUE(out.good());
  }
  ASSERT_GE(fs::file_size(path_), 100u << 20);
  const auto before = Snapshot();

  const long long readBefore = BytesRead();
  const Outcome o = LoadAndApply(path_);
  const long long readAfter = BytesRead();
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.block, kDefaultBlock);
  if (readBefore >= 0) {
    EXPECT_LT(readAfter - readBefore, 1 << 20) << "bytes read for eight lines";
  } else {
    std::cout << "/proc/self/io is not available: the bytes read are not checked\n";
  }
  EXPECT_EQ(Snapshot(), before);
}

// A line longer than any setting needs ends the read there, named by its
// number and not quoted: a file of 1 GiB (sparse) without a line end is not
// read whole. The longest line allowed still goes in.
TEST_F(DefaultsAbuse, OverlongLinesAreRefusedUnread) {
  const std::string longest(kMaxDefaultsLine, '7');
  const struct {
    const char* name;
    std::string head;    // written, then the file is extended to `size`
    std::uint64_t size;  // 0: the head alone
    std::string error;   // the reason after the path; empty: the lines apply
  } cases[] = {
      {"1 GiB of NUL bytes, no line end", "", std::uint64_t{1} << 30, "Line 1 is longer than 64 characters"},
      {"an endless line 3", "1\r\n50\r\n7", std::uint64_t{1} << 30, "Line 3 is longer than 64 characters"},
      {"line 8 one character too long", "1\n50\n75\n60\n0\n1\n10\n" + longest + "7", 0,
       "Line 8 is longer than 64 characters"},
      {"line 8 as long as allowed", "1\n50\n75\n60\n0\n1\n10\n" + longest, 0, ""},
      {"a long line after the eighth", kBuiltIn + std::string(1 << 20, '7'), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.head);
    if (c.size > 0) {
      ASSERT_EQ(::truncate(path_.c_str(), static_cast<off_t>(c.size)), 0);
    }
    const auto before = Snapshot();
    const long long readBefore = BytesRead();
    const Outcome o = LoadAndApply(path_);
    const long long readAfter = BytesRead();
    EXPECT_EQ(o.error, c.error.empty() ? "" : "EFOpenError: Cannot open file \"" + path_ + "\". " + c.error);
    if (!c.error.empty()) {
      EXPECT_EQ(o.controls.TableIndex, kBefore.TableIndex) << "no line applies";
    }
    if (readBefore >= 0) {
      EXPECT_LT(readAfter - readBefore, 1 << 20) << "bytes read";
    }
    EXPECT_EQ(Snapshot(), before);
  }
}

// Every line as long as allowed, the lines ended by CR alone, and a ninth
// line of 1 MB that is never used. The texts go in whole; the conversions
// read them by value.
TEST_F(DefaultsAbuse, LongestLinesWithCROnlyEnds) {
  const std::size_t most = kMaxDefaultsLine;
  const std::string zeros(most - 3, '0');
  const std::vector<std::string> lines = {
      zeros + "2",                           // table 2
      zeros + "254",                         // 254
      std::string(most, '9'),                // beyond 32 bits: 00 00
      std::string(most - 2, ' ') + "60",     // leading blanks: 60 km/h
      "-" + zeros.substr(1) + "50",          // -50
      "1" + std::string(most - 1, ' '),      // not "1": cleared
      zeros + "10",                          // 10
      "12,34" + std::string(most - 5, '9'),  // 12,35 as a value
  };
  std::string content;
  for (const auto& line : lines) content += line + '\r';
  content += std::string(1 << 20, '7') + '\r';
  Write(content);
  const auto before = Snapshot();

  const Outcome o = LoadAndApply(path_);
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.block, (Bytes{0x02, 0xFE, 0x00, 0x00, 0x00, 0x82, 0x06, 0xCE, 0xFF, 0x00, 0x10, 0x12, 0x35}));
  EXPECT_EQ(o.controls.TableIndex, 2);
  EXPECT_EQ(o.controls["close_range"], lines[1]);
  EXPECT_EQ(o.controls["open_range"], lines[2]);
  EXPECT_EQ(o.controls["speed_kmh"], lines[3]);
  EXPECT_EQ(o.controls["throttle_correction"], lines[4]);
  EXPECT_FALSE(o.controls.AproxOnOff);
  EXPECT_EQ(o.controls["measurement_base"], "10");
  EXPECT_EQ(o.controls["pulses_per_metre"], lines[7]);
  EXPECT_EQ(Snapshot(), before);

  // A line 1 as long as allowed that is not an integer is quoted whole.
  const std::string junk(most, 'z');
  Write(junk + "\r50\r75\r60\r0\r1\r10\r6,00\r");
  EXPECT_EQ(LoadAndApply(path_).error, "EConvertError: '" + junk + "' is not a valid integer value");
}

// Things at the name that cannot be read as a file are refused at once,
// without waiting on them or consuming what they hold, and left as they were.
TEST_F(DefaultsAbuse, NotAFile) {
  const std::string fifoData = kBuiltIn;
  int fifoReader = -1;
  int fifoWriter = -1;
  int socketFd = -1;
  const struct {
    const char* name;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"a directory holding a defaults.txt",
       [&] {
         fs::create_directory(path_);
         std::ofstream(path_ + "/defaults.txt") << kBuiltIn;
       },
       "Is a directory"},
      {"a link to a directory",
       [&] {
         fs::create_directory(dir_ / "real");
         fs::create_directory_symlink(dir_ / "real", path_);
       },
       "Is a directory"},
      {"a FIFO with a writer and data waiting",
       [&] {
         ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
         fifoReader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
         fifoWriter = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
         ASSERT_GE(fifoWriter, 0);
         ASSERT_EQ(::write(fifoWriter, fifoData.data(), fifoData.size()), static_cast<ssize_t>(fifoData.size()));
       },
       "Not a regular file"},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", path_); }, "Not a regular file"},
      {"a socket",
       [&] {
         socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(path_.size(), sizeof address.sun_path);
         std::strcpy(address.sun_path, path_.c_str());
         ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
       },
       "No such device or address"},
  };
  for (const auto& c : cases) {
    c.make();
    const auto before = Snapshot();
    auto call = std::async(std::launch::async, [&] { return LoadAndApply(path_); });
    if (call.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
      ADD_FAILURE() << c.name << ": still waiting after 10 s";
      // A reader blocked on the FIFO is let go by a writer.
      ::close(::open(path_.c_str(), O_WRONLY | O_NONBLOCK));
    }
    const Outcome o = call.get();
    EXPECT_EQ(o.error, "EFOpenError: Cannot open file \"" + path_ + "\". " + c.reason) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
    fs::remove_all(path_);
    fs::remove_all(dir_ / "real");
  }

  std::string waiting(fifoData.size() + 1, '\0');
  EXPECT_EQ(::read(fifoReader, waiting.data(), waiting.size()), static_cast<ssize_t>(fifoData.size()));
  waiting.resize(fifoData.size());
  EXPECT_EQ(waiting, fifoData) << "the FIFO's data was not consumed";
  ::close(fifoReader);
  ::close(fifoWriter);
  ::close(socketFd);
}

}  // namespace
