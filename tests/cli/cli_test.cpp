// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli run as a process: its stdout, stderr and exit status.
#include <gtest/gtest.h>

#include <cerrno>

#include <filesystem>
#include <string>
#include <vector>

#include "hexfile/ihexreader.h"
#include "hexfile/testfiles.h"
#include "platform/systemerror.h"

namespace {

// Runs the command-line program as a child process and compares its exit status and both output
// streams with expected text. Each test writes its inputs into the fixture's temporary folder with
// File(), passes their paths to Run() and, for conversions, also looks at the files left behind.
// Status 0 stands for success, 1 for a file that could not be read, used or written, and 2 for a
// command line that was refused. The constant serves both as input and as the exact text expected
// for the bytes 1, 2, 3; its checksum is 0x100 - (3 + 1 + 2 + 3) = 0xF7.
constexpr const char* kThreeBytes = ":03000000010203F7\r\n:00000001FF\r\n";

// GoogleTest builds a new fixture for each test, so every test has its own folder and file names
// may repeat between tests.
class Cli : public testing::Test {
 protected:
  // Takes the arguments by value because the program's path is put in front of them; an empty list
  // runs the program with no arguments.
  ProcessResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), CRUISE_CLI);
    return RunProcess(args);
  }
  std::string File(const std::string& name, const std::string& text) {
    const std::string path = dir_ / name;
    WriteFileText(path, text);
    return path;
  }
  TempDir dir_;
};

TEST_F(Cli, InfoReportsTheRead) {
  // Sets a start address of each kind, 0x12345678 (305419896) and segment 1 with offset 2, then
  // one data byte at 0x10. The total is 17 and not 1, as it counts from address 0 up to the
  // highest byte. No end record is needed for status 0.
  const std::string good = File("good.hex", ":0400000512345678E3\r\n:0400000300010002F6\r\n:0100100007E8\r\n");
  // The second record's bytes add up to 0x15, so its checksum should be EB and not EC. Its
  // addresses 3 to 5 still show in max_addr, while total stays 0.
  const std::string bad = File("bad.hex", ":03000000010203F7\r\n:03000300040506EC\r\n");
  const std::string missing = dir_ / "missing.hex";
  // Read without error, but without a byte of data: no image to show.
  auto noData = [](const std::string& file) {
    // The read itself gives status 0, yet the command exits with 1. A min_addr of 4294967295 above
    // a max_addr of 0 is what remains when no byte was stored.
    return R"({"status":0,"min_addr":4294967295,"max_addr":0,"total":0,"start_seg":0,"start_ofs":0,)"
           R"("start_linear":0,"error":{"file":")" +
           JsonEscaped(file) + R"(","line":null,"reason":"holds no data"}})";
  };
  const std::string eofOnly = File("eof.hex", ":00000001FF\r\n");
  const std::string empty = File("empty.hex", "");
  // Lines that are not records are passed over without an error, so this file ends like an empty
  // one.
  const std::string text = File("text.hex", "no records here\n");
  const struct {
    std::string file;
    int exit;
    std::string json;
    std::string err;
  } cases[] = {
      {good, 0,
       R"({"status":0,"min_addr":16,"max_addr":16,"total":17,"start_seg":1,"start_ofs":2,)"
       R"("start_linear":305419896,"error":null})",
       ""},
      {bad, 1,
       R"({"status":2,"min_addr":0,"max_addr":5,"total":0,"start_seg":0,"start_ofs":0,"start_linear":0,)"
       R"("error":{"file":")" +
           JsonEscaped(bad) + R"(","line":2,"reason":"checksum mismatch"}})",
       bad + ": line 2: checksum mismatch\n"},
      {missing, 1,
       R"({"status":1,"min_addr":4294967295,"max_addr":0,"total":0,"start_seg":0,"start_ofs":0,)"
       R"("start_linear":0,"error":{"file":")" +
           JsonEscaped(missing) + R"(","line":null,"reason":")" + SystemErrorText(ENOENT) + R"("}})",
       missing + ": " + SystemErrorText(ENOENT) + "\n"},
      {dir_.path().string(), 1,
       R"({"status":1,"min_addr":4294967295,"max_addr":0,"total":0,"start_seg":0,"start_ofs":0,)"
       R"("start_linear":0,"error":{"file":")" +
           JsonEscaped(dir_.path().string()) + R"(","line":null,"reason":")" + kFolderReadReason + R"("}})",
       dir_.path().string() + ": " + kFolderReadReason + "\n"},
      {eofOnly, 1, noData(eofOnly), eofOnly + ": holds no data\n"},
      {empty, 1, noData(empty), empty + ": holds no data\n"},
      {text, 1, noData(text), text + ": holds no data\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ProcessResult r = Run({"info", c.file, "--json"});
    EXPECT_EQ(r.exitCode, c.exit);
    EXPECT_EQ(r.out, c.json + "\n");
    // The reason goes to stderr even with --json, so it is expected in both places.
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(Cli, InfoAsText) {
  const ProcessResult ok = Run({"info", File("a.hex", kThreeBytes)});
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(ok.out,
            "status        0\n"
            "min_addr      0x000000\n"
            "max_addr      0x000002\n"
            "total         3\n"
            "start_seg     0x0000\n"
            "start_ofs     0x0000\n"
            "start_linear  0x00000000\n");
  EXPECT_EQ(ok.err, "");

  const ProcessResult bad = Run({"info", File("b.hex", "\r\n:00000006FA\r\n")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.out.find("status        2\n"), std::string::npos);
  EXPECT_NE(bad.out.find("error         line 2: unknown record type\n"), std::string::npos);
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
  const std::string a = File("a.hex", kThreeBytes);
  // The last row names an input that does not exist, yet expects 2 and not 1: the file name's
  // extension is judged before the file is opened.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"info"},
      {"info", a, a},
      {"info", a, "--yaml"},
      {"convert", a},
      {"convert", a, dir_ / "out.txt"},
      {"convert", dir_ / "in.s19", dir_ / "out.hex"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
  // Shows that no refused command left a file behind, out.txt included.
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"a.hex"});

  const ProcessResult help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("convert"), std::string::npos);
}

// --wait takes a finite number of seconds, 0 or more; anything else is one
// short usage line that quotes it, and nothing is written.
TEST_F(Cli, WaitTakesSecondsAndRefusesAnythingElseInOneLine) {
  const std::string in = File("in.hex", kThreeBytes);
  const std::string out = dir_ / "out.hex";
  // 1e400 is too large for a double and so is not finite; 10s starts with a number but has text
  // after it.
  for (const char* seconds : {"nan", "-nan", "NaN", "-1", "-0.5", "inf", "-inf", "1e400", "", "abc", "10s"}) {
    SCOPED_TRACE(std::string("--wait '") + seconds + "'");
    const ProcessResult r = Run({"convert", in, out, "--wait", seconds});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, std::string("--wait: '") + seconds +
                         "' is not a number of seconds (0 or more)\nRun with --help for more information.\n");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // 1e300 still fits a double and has to be accepted. No one holds the lock here, so even that
  // wait ends at once.
  for (const char* seconds : {"0", "0.25", "10", "1e300"}) {
    SCOPED_TRACE(std::string("--wait ") + seconds);
    const ProcessResult r = Run({"convert", in, out, "--wait", seconds});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFileText(out), kThreeBytes);
    // Removed so that the next round proves that its own run wrote the file.
    std::filesystem::remove(out);
  }
}

TEST_F(Cli, ConvertsBetweenHexAndBin) {
  // Unset bytes below MinAddr come out as 0xFF.
  const std::string hex = File("in.HEX", ":0400100001020300E6\r\n:00000001FF\r\n");
  // The mixed case in in.HEX and out.Bin shows that the format is chosen by extension without
  // regard to case.
  const ProcessResult toBin = Run({"convert", hex, dir_ / "out.Bin"});
  EXPECT_EQ(toBin.exitCode, 0) << toBin.err;
  EXPECT_EQ(toBin.out + toBin.err, "");
  // The data starts at 0x10, hence 16 filler bytes before it. The explicit length 4 keeps the
  // final zero byte, at which a plain C string would end.
  EXPECT_EQ(ReadFileText(dir_ / "out.Bin"), std::string(16, '\xFF') + std::string("\x01\x02\x03\x00", 4));

  const ProcessResult toHex = Run({"convert", File("in.bin", "\x01\x02\x03"), dir_ / "out.hex"});
  EXPECT_EQ(toHex.exitCode, 0) << toHex.err;
  EXPECT_EQ(ReadFileText(dir_ / "out.hex"), kThreeBytes);

  // The largest image, there and back again.
  std::string full(kImageSize, '\0');
  // i * 31 alone repeats every 256 bytes, so adding i >> 16 makes each 64 KiB block differ: byte 0
  // is 0 and byte 65536 is 1. Blocks swapped or written over each other would show.
  for (std::size_t i = 0; i < full.size(); ++i) full[i] = static_cast<char>(i * 31 + (i >> 16));
  EXPECT_EQ(Run({"convert", File("full.bin", full), dir_ / "full.hex"}).exitCode, 0);
  EXPECT_EQ(Run({"convert", dir_ / "full.hex", dir_ / "back.bin"}).exitCode, 0);
  EXPECT_EQ(ReadFileText(dir_ / "back.bin"), full);
}

TEST_F(Cli, ConvertFailuresWriteNothing) {
  // Holds old content that has to survive the failed conversions aimed at it.
  const std::string out = File("out.bin", "old");
  const std::string badHex = File("bad.hex", ":03000000010203F8\r\n");
  const std::string emptyHex = File("eof.hex", ":00000001FF\r\n");
  const std::string emptyBin = File("empty.bin", "");
  // One byte more than the largest image, which the round trip above converts without error.
  const std::string bigBin = File("big.bin", std::string(kImageSize + 1, '\0'));
  const std::string okHex = File("ok.hex", kThreeBytes);
  const std::string missing = dir_ / "missing.hex";
  const struct {
    std::string in, out, err;
  } cases[] = {
      {badHex, out, badHex + ": line 1: checksum mismatch\n"},
      {missing, out, missing + ": " + SystemErrorText(ENOENT) + "\n"},
      {emptyHex, out, out + ": not written: " + emptyHex + " holds no data\n"},
      {emptyBin, dir_ / "empty.hex", dir_ / "empty.hex" + ": not written: " + emptyBin + " holds no data\n"},
      {bigBin, dir_ / "big.hex", bigBin + ": larger than 1048577 bytes\n"},
      {okHex, dir_ / "nofolder/out.bin", dir_ / "nofolder/out.bin" + ": " + SystemErrorText(ENOENT) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const ProcessResult r = Run({"convert", c.in, c.out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(ReadFileText(out), "old");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.hex"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "big.hex"));
}

}  // namespace
