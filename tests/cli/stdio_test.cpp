// SPDX-License-Identifier: GPL-3.0-or-later
// What scripts rely on: standard output checked to its end, "-" for standard
// input and output, JSON error objects, names that cannot forge a line, and
// the answers to --version and an unknown verb.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hexfile/ihexreader.h"
#include "hexfile/testfiles.h"
#include "support/goldens.h"

namespace {

// ClosedPipe: a pipe whose reader has gone, SIGPIPE at its default; in
// ClosedPipeIgnoringSigpipe the tool inherits SIGPIPE ignored.
enum class Stdout { File, DevFull, Closed, ClosedPipe, ClosedPipeIgnoringSigpipe };

struct Outcome {
  int exitCode = -1;  // -1 when it ended by a signal
  int signal = 0;
  std::string out, err;
  std::size_t fed = 0;  // bytes that went into the standard input pipe
};

// Standard input of a run: the file `File` (/dev/null when empty), a closed
// descriptor, or a pipe that the test fills with `Repeated`, over and over,
// until `Bytes` are out or the tool stops reading.
struct Input {
  Input(std::string file = "") : File(std::move(file)) {}  // NOLINT: a file name reads as an input
  std::string File;
  bool Closed = false;
  std::string Repeated;
  std::size_t Bytes = 0;
  // RLIMIT_AS of the tool, bytes; 0 none. Not under AddressSanitizer,
  // whose shadow memory alone is larger.
  rlim_t AddressSpace = 0;
};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRUISE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(CRUISE_TEST_ASAN)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Writes `repeated` into fd until `bytes` are out or the reader has gone;
// returns how many went into the pipe.
std::size_t Feed(int fd, const std::string& repeated, std::size_t bytes) {
  std::string chunk;
  while (chunk.size() < (std::size_t{64} << 10)) chunk += repeated;
  std::size_t fed = 0;
  while (fed < bytes) {
    const std::size_t at = fed % repeated.size();
    const std::size_t want = std::min(bytes - fed, chunk.size() - at);
    const ssize_t n = ::write(fd, chunk.data() + at, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    fed += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return fed;
}

// Runs the tool with stdin and stdout as asked.
Outcome RunTool(const std::vector<std::string>& args, Stdout how = Stdout::File, const Input& in = {}) {
  TempDir dir;
  const std::string outName = dir / "stdout", errName = dir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int inPipe[2] = {-1, -1};
  if (in.Closed) {
    posix_spawn_file_actions_addclose(&actions, 0);
  } else if (!in.Repeated.empty()) {
    if (::pipe2(inPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, in.File.empty() ? "/dev/null" : in.File.c_str(), O_RDONLY, 0);
  }
  int pipeFds[2] = {-1, -1};
  switch (how) {
    case Stdout::File:
      posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      break;
    case Stdout::DevFull:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case Stdout::Closed:
      posix_spawn_file_actions_addclose(&actions, 1);
      break;
    case Stdout::ClosedPipe:
    case Stdout::ClosedPipeIgnoringSigpipe:
      // The reader is gone before the tool writes a byte.
      if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
      ::close(pipeFds[0]);
      posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
      break;
  }
  posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv = {CRUISE_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = 0;
  const auto sigpipe = ::signal(SIGPIPE, how == Stdout::ClosedPipeIgnoringSigpipe ? SIG_IGN : SIG_DFL);
  const int spawned = ::posix_spawn(&pid, CRUISE_CLI, &actions, nullptr, raw.data(), environ);
  // Set before the first byte is fed, so the input cannot outgrow it.
  if (spawned == 0 && in.AddressSpace > 0 && !kSanitized) {
    const struct rlimit limited = {in.AddressSpace, in.AddressSpace};
    if (::prlimit(pid, RLIMIT_AS, &limited, nullptr) != 0) throw std::runtime_error("prlimit failed");
  }
  // Feed sees the tool stop reading as EPIPE.
  ::signal(SIGPIPE, in.Repeated.empty() ? sigpipe : SIG_IGN);
  posix_spawn_file_actions_destroy(&actions);
  if (pipeFds[1] >= 0) ::close(pipeFds[1]);
  Outcome o;
  if (inPipe[0] >= 0) {
    ::close(inPipe[0]);
    if (spawned == 0) {
      o.fed = Feed(inPipe[1], in.Repeated, in.Bytes);
    } else {
      ::close(inPipe[1]);
    }
  }
  ::signal(SIGPIPE, sigpipe);
  if (spawned != 0) return o;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  o.out = ReadFileText(outName);
  o.err = ReadFileText(errName);
  return o;
}

class Scripts : public testing::Test {
 protected:
  Scripts() {
    // A 64 KiB image: its dump is larger than any pipe's buffer.
    auto img = ClearedImage();
    img->MinAddr = 0;
    img->MaxAddr = 0xFFFF;
    for (std::uint32_t i = 0; i <= img->MaxAddr; ++i) img->Data[i] = static_cast<std::uint8_t>(i * 7);
    std::copy(kDefaultBlockBytes.begin(), kDefaultBlockBytes.end(), img->Data.data() + 10);
    hex_ = dir_ / "unit.hex";
    img->SaveToFile(hex_);
    defaults_ = dir_ / "defaults.txt";
    WriteFileText(defaults_, "1\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6.00\r\n");
  }
  TempDir dir_;
  std::string hex_, defaults_;
};

// Every verb that prints, and the two answers of the tool itself.
TEST_F(Scripts, AFailedWriteToStdoutFailsTheVerb) {
  const std::string out = dir_ / "out.hex";
  const std::vector<std::vector<std::string>> commands = {
      {"info", hex_},
      {"info", hex_, "--json"},
      {"convert", hex_, "-", "--to", "bin"},
      {"params", hex_},
      {"set", hex_, out, "speed_kmh=80"},
      {"crc", hex_, "0", "0xFFFF"},
      {"defaults", out, "--defaults-file", defaults_},
      {"dump", hex_},
      {"dump", hex_, "--json"},
      {"--help"},
      {"--version"},
  };
  const struct {
    Stdout how;
    const char* reason;
  } outputs[] = {{Stdout::DevFull, "No space left on device"},
                 {Stdout::Closed, "Bad file descriptor"},
                 {Stdout::ClosedPipeIgnoringSigpipe, "Broken pipe"}};
  for (const auto& command : commands) {
    // set and defaults print after they wrote OUT, and say that they did.
    const bool writes = command[0] == "set" || command[0] == "defaults";
    for (const auto& output : outputs) {
      SCOPED_TRACE(testing::PrintToString(command) + " " + output.reason);
      std::filesystem::remove(out);
      const Outcome r = RunTool(command, output.how);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err, std::string("cruiseconf-cli: stdout: ") + output.reason +
                           (writes ? "; " + out + " was written" : "") + "\n");
      EXPECT_EQ(std::filesystem::exists(out), writes);
    }
    // A reader that went away, SIGPIPE at its default: ended by it, as
    // other tools in a pipeline are.
    SCOPED_TRACE(testing::PrintToString(command) + " closed pipe");
    EXPECT_EQ(RunTool(command, Stdout::ClosedPipe).signal, SIGPIPE);
  }
  // Nothing to print is nothing lost.
  EXPECT_EQ(RunTool({"convert", hex_, dir_ / "unit.bin"}, Stdout::Closed).exitCode, 0);
}

TEST_F(Scripts, DashIsStandardInputAndOutput) {
  const std::string bin = dir_ / "unit.bin";
  ASSERT_EQ(RunTool({"convert", hex_, bin}).exitCode, 0);
  const std::string text = ReadFileText(hex_);
  const struct {
    std::vector<std::string> args;
    std::string in;
    std::string out;  // expected stdout
  } cases[] = {
      {{"convert", "-", "-", "--from", "hex", "--to", "bin"}, hex_, ReadFileText(bin)},
      {{"convert", "--from", "bin", "--to", "hex", "-", "-"}, bin, text},
      {{"convert", "-", "-", "--from", "bin"}, bin, ""},  // OUT without a format: usage
      {{"convert", "-", "unit.hex"}, hex_, ""},           // IN likewise
      {{"convert", bin, "-", "--to", "hex"}, "", text},
      {{"dump", "-", "--from", "10", "--to", "22"},
       hex_,
       "000000                                01 32 00 4B 00 82\n"
       "000010  06 00 00 FF 10 06 00\n"},
      {{"info", "-", "--json"},
       hex_,
       R"({"status":0,"min_addr":0,"max_addr":65535,"total":65536,"start_seg":0,"start_ofs":0,)"
       R"("start_linear":0,"error":null})"
       "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome r = RunTool(c.args, Stdout::File, c.in);
    const bool usage = c.out.empty();
    EXPECT_EQ(r.exitCode, usage ? 2 : 0) << r.err;
    EXPECT_TRUE(r.out == c.out) << "stdout differs, " << r.out.size() << " bytes";
    if (usage) {
      EXPECT_NE(r.err.find("--from must tell"), r.err.find("--to must tell")) << r.err;
    }
  }
  // What is not Intel HEX on stdin is named so.
  const Outcome bad = RunTool({"info", "-"}, Stdout::File, bin);
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err.rfind("stdin: line ", 0), 0u) << bad.err;
  // "-" is a file name where the verb does not take standard input.
  const Outcome params = RunTool({"params", "-"}, Stdout::File, hex_);
  EXPECT_EQ(params.err, "-: No such file or directory\n");
}

// Standard input is read as a file is, a window at a time: an endless
// stream takes no more memory than a file, a read stops where the scan or
// the image ends, and a closed one is an error.
TEST_F(Scripts, StandardInputIsStreamed) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::string out = dir_ / "out.hex";
  auto stream = [](std::string repeated, std::size_t bytes, rlim_t addressSpace = 0) {
    Input in;
    in.Repeated = std::move(repeated);
    in.Bytes = bytes;
    in.AddressSpace = addressSpace;
    return in;
  };
  Input closed;
  closed.Closed = true;
  const std::vector<std::string> info = {"info", "-"};
  const std::vector<std::string> fromBin = {"convert", "--from", "bin", "-", out};
  const std::string zero(1, '\0');
  const std::string tooLarge = "stdin: larger than 1048577 bytes\n";
  const std::string badFd = "stdin: Bad file descriptor\n";
  const std::string noData = "stdin: holds no data\n";
  const std::string empty =
      "status        0\nmin_addr      0xFFFFFFFF\nmax_addr      0x000000\ntotal         0\n"
      "start_seg     0x0000\nstart_ofs     0x0000\nstart_linear  0x00000000\n";
  const struct {
    const char* name;
    std::vector<std::string> args;
    Input in;
    int exit;
    std::string err;
    std::size_t mostFed;  // at most this much went into the pipe; 0: all of it
  } cases[] = {
      // yes | info -: 320 MiB without a record, in 128 MiB of address space.
      {"yes", info, stream("y\n", 320 * kMiB, 128 * kMiB), 1, noData, 0},
      {"an end record, then no end", info, stream(":00000001FF\r\n" + std::string(4094, 'x'), 64 * kMiB), 1, noData,
       2 * kMiB},
      {"a binary image of 1048577 bytes", fromBin, stream(zero, kImageSize), 0, "", 0},
      {"one byte more", fromBin, stream(zero, kImageSize + 1), 1, tooLarge, 0},
      {"an endless binary image", fromBin, stream(zero, 64 * kMiB), 1, tooLarge, 2 * kMiB},
      {"info, closed", info, closed, 1, badFd, 0},
      {"dump, closed", {"dump", "-"}, closed, 1, badFd, 0},
      {"convert from hex, closed", {"convert", "--from", "hex", "-", out}, closed, 1, badFd, 0},
      {"convert from bin, closed", fromBin, closed, 1, badFd, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(out);
    const Outcome r = RunTool(c.args, Stdout::File, c.in);
    EXPECT_EQ(r.exitCode, c.exit);
    EXPECT_EQ(r.err, c.err);
    if (c.args[0] == "info" && c.err == noData) {
      EXPECT_EQ(r.out, empty);
    }
    if (c.args[0] == "convert") {
      EXPECT_EQ(std::filesystem::exists(out), c.exit == 0);
    }
    if (!c.in.Repeated.empty()) {
      if (c.mostFed == 0) {
        EXPECT_EQ(r.fed, c.in.Bytes);
      } else {
        EXPECT_LE(r.fed, c.mostFed) << "read on after the end";
      }
    }
  }
}

TEST_F(Scripts, JsonErrorsForEveryVerb) {
  const std::string missing = dir_ / "missing.hex";
  const std::string bad = dir_ / "bad.hex";
  WriteFileText(bad, ":03000000010203F7\r\n:0300030004050\r\n");
  const std::string range = dir_ / "range.txt";
  WriteFileText(range, "1\r\n999\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6.00\r\n");
  const std::string out = dir_ / "out.hex";
  auto error = [](const std::string& file, const std::string& line, const std::string& reason) {
    const std::string name = file.empty() ? "null" : "\"" + file + "\"";
    return R"({"error":{"file":)" + name + R"(,"line":)" + line + R"(,"reason":")" + reason + "\"}}\n";
  };
  const struct {
    std::vector<std::string> args;
    int exit;
    std::string json;
  } cases[] = {
      {{"set", missing, out, "speed_kmh=80", "--json"}, 1, error(missing, "null", "No such file or directory")},
      {{"set", hex_, out, "speed_kmh=8", "--json"},
       1,
       error(out, "null", "not written: speed_kmh=8: speed_kmh takes 25..180")},
      {{"dump", bad, "--json"}, 1, error(bad, "2", "bad hex digit")},
      {{"dump", hex_, "--to", "0x10000", "--json"},
       1,
       error(hex_, "null", "--to 0x10000 lies beyond the image's 65536 bytes")},
      {{"crc", missing, "0", "1", "--json"}, 1, error(missing, "null", "No such file or directory")},
      {{"params", bad, "--json"}, 1, error(bad, "2", "bad hex digit")},
      {{"defaults", out, "--defaults-file", range, "--json"},
       1,
       error(range, "null",
             "outside the controls' ranges, nothing written (--force writes them as the window would): "
             "close_range: 999 (0..254)")},
      {{"defaults", out, "--defaults-file", missing, "--json"}, 1, error(missing, "null", "No such file or directory")},
      {{"set", hex_, out, "--json"}, 2, error("", "null", "set: nothing to set; give KEY=VALUE or --byte ADDR=VALUE")},
      {{"dump", "--json"}, 2, error("", "null", "FILE is required")},
      {{"frobnicate", "--json"}, 2, error("", "null", "unknown command 'frobnicate'")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome r = RunTool(c.args);
    EXPECT_EQ(r.exitCode, c.exit);
    EXPECT_EQ(r.out, c.json);
    EXPECT_NE(r.err, "");
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A name may hold any byte but "/" and NUL: messages show its control
// characters escaped, so every error stays one line, and JSON carries it
// as it is.
TEST_F(Scripts, NamesCannotForgeLines) {
  const std::string forged = dir_ / "a.hex\nb.hex: converted, fine.hex";
  const std::string escaped = dir_ / "a.hex\\nb.hex: converted, fine.hex";
  const std::string bell = dir_ / "\a\x1b[2J.hex";
  const std::string bellEscaped = dir_ / "\\x07\\x1B[2J.hex";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"info", forged}, escaped + ": No such file or directory\n"},
      {{"convert", forged, dir_ / "x.bin"}, escaped + ": No such file or directory\n"},
      {{"convert", hex_, dir_ / "no\tfolder/x.bin"}, dir_ / "no\\tfolder/x.bin" + ": No such file or directory\n"},
      {{"params", bell}, bellEscaped + ": No such file or directory\n"},
      {{"frobnicate\nnow"}, "unknown command 'frobnicate\\nnow'\nRun with --help for more information.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome r = RunTool(c.args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err, c.err);
  }
  const Outcome json = RunTool({"info", forged, "--json"});
  EXPECT_NE(json.out.find(R"("file":")" + dir_ / "a.hex\\nb.hex: converted, fine.hex" + "\""), std::string::npos)
      << json.out;
}

TEST_F(Scripts, VersionAndUnknownCommand) {
  const Outcome version = RunTool({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "cruiseconf-cli " CRUISE_VERSION "\n");
  const Outcome unknown = RunTool({"frobnicate", hex_});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "unknown command 'frobnicate'\nRun with --help for more information.\n");
}

}  // namespace
