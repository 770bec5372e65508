// SPDX-License-Identifier: GPL-3.0-or-later
// What scripts rely on: standard output checked to its end, "-" for standard
// input and output, JSON error objects, names that cannot forge a line, and
// the answers to --version and an unknown verb.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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
};

// Runs the tool with stdin from `in` (/dev/null when empty) and stdout as
// asked.
Outcome RunTool(const std::vector<std::string>& args, Stdout how = Stdout::File, const std::string& in = "") {
  TempDir dir;
  const std::string outName = dir / "stdout", errName = dir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.empty() ? "/dev/null" : in.c_str(), O_RDONLY, 0);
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
  ::signal(SIGPIPE, sigpipe);
  posix_spawn_file_actions_destroy(&actions);
  if (pipeFds[1] >= 0) ::close(pipeFds[1]);
  Outcome o;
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
    std::copy(kDefaultBlockBytes.begin(), kDefaultBlockBytes.end(), img->Data + 10);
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
    for (const auto& output : outputs) {
      SCOPED_TRACE(testing::PrintToString(command) + " " + output.reason);
      const Outcome r = RunTool(command, output.how);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err, std::string("cruiseconf-cli: stdout: ") + output.reason + "\n");
    }
    // A reader that went away, SIGPIPE at its default: ended by it, as
    // other tools in a pipeline are.
    SCOPED_TRACE(testing::PrintToString(command) + " closed pipe");
    EXPECT_EQ(RunTool(command, Stdout::ClosedPipe).signal, SIGPIPE);
  }
  // The file was written all the same; only the report of it was lost.
  EXPECT_TRUE(std::filesystem::exists(out));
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
      {{"dump", "-", "--from", "10", "--to", "22"}, hex_, "000000                                01 32 00 4B 00 82\n"
                                                         "000010  06 00 00 FF 10 06 00\n"},
      {{"info", "-", "--json"}, hex_,
       R"({"status":0,"min_addr":0,"max_addr":65535,"total":65536,"start_seg":0,"start_ofs":0,)"
       R"("start_linear":0,"error":null})" "\n"},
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
      {{"set", hex_, out, "speed_kmh=8", "--json"}, 1,
       error(out, "null", "not written: speed_kmh=8: speed_kmh takes 25..180")},
      {{"dump", bad, "--json"}, 1, error(bad, "2", "bad hex digit")},
      {{"dump", hex_, "--to", "0x10000", "--json"}, 1,
       error(hex_, "null", "--to 0x10000 lies beyond the image's 65536 bytes")},
      {{"crc", missing, "0", "1", "--json"}, 1, error(missing, "null", "No such file or directory")},
      {{"params", bad, "--json"}, 1, error(bad, "2", "bad hex digit")},
      {{"defaults", out, "--defaults-file", range, "--json"}, 1,
       error(range, "null",
             "outside the controls' ranges, nothing written (--force writes them as the window would): "
             "close_range: 999 (0..254)")},
      {{"defaults", out, "--defaults-file", missing, "--json"}, 1,
       error(missing, "null", "No such file or directory")},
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
