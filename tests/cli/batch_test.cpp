// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli batch: each line of standard input run as the same command
// run on its own would run, with its locks, saves, output and messages.
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/verb_fixture.h"
#include "hexfile/writelock.h"
#include "platform/systemerror.h"

namespace {

// A name as a batch line writes it: in single quotes, which keep a Windows
// path's backslashes.
std::string Quoted(const std::string& name) {
  std::string quoted = "'";
  for (const char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class BatchVerb : public CliVerb {
 protected:
  ProcessResult Batch(const std::string& lines, std::vector<std::string> options = {}) {
    const std::string input = File("lines.txt", lines);
    options.insert(options.begin(), {CRUISE_CLI, "batch"});
    return RunProcess(options, input);
  }
  // A copy of the same image in a folder of its own under dir_.
  std::string Unit(const std::string& folder, const std::string& name) {
    std::filesystem::create_directories(dir_ / folder);
    return HexFile(folder + "/" + name, ImageWithBlock(kDefaultBlock));
  }
};

// The lines' output and messages are those of the same commands run one by
// one, each failure followed by its line's number.
TEST_P(BatchVerb, EachLineRunsAsItsOwnRunAndTheBatchGoesOnPastAFailure) {
  struct Line {
    std::string text;                // with A, B and C for the files' names
    std::vector<std::string> words;  // the same command as words
  };
  const std::vector<Line> lines = {
      {"# the fleet's new speed", {}},
      {"set A A speed_kmh=80", {"set", "A", "A", "speed_kmh=80"}},
      {"", {}},
      {"set B B speed_kmh=999", {"set", "B", "B", "speed_kmh=999"}},
      {"params A", {"params", "A"}},
      {"frobnicate A", {"frobnicate", "A"}},
      {"crc A 0 600", {"crc", "A", "0", "600"}},
      {"set A C table=Динамика --byte 0x1F=0x5A", {"set", "A", "C", "table=Динамика", "--byte", "0x1F=0x5A"}},
      {"  dump C --from 0x1E   # the last two bytes", {"dump", "C", "--from", "0x1E"}},
      {"info A --yaml", {"info", "A", "--yaml"}},
      {"diff A B", {"diff", "A", "B"}},
  };
  const auto names = [&](const std::string& folder) {
    return std::vector<std::pair<std::string, std::string>>{
        {"A", Unit(folder, "a 1.hex")}, {"B", Unit(folder, "it's.hex")}, {"C", dir_ / (folder + "/c.hex")}};
  };
  const auto ownNames = names("own");
  const auto batchNames = names("batch");

  std::string expectedOut, expectedErr;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].words.empty()) continue;
    std::vector<std::string> args = lines[n].words;
    for (std::string& arg : args)
      for (const auto& [letter, name] : ownNames)
        if (arg == letter) arg = name;
    const ProcessResult own = Run(args);
    expectedOut += own.out;
    expectedErr += own.err;
    if (own.exitCode != 0)
      expectedErr += "stdin: line " + std::to_string(n + 1) + ": " + args[0] + " exited with status " +
                     std::to_string(own.exitCode) + "\n";
  }
  ASSERT_NE(expectedErr.find("a 1.hex"), std::string::npos) << expectedErr;

  std::string text;
  for (const Line& line : lines) {
    std::string l = line.text;
    for (const auto& [letter, name] : batchNames) l = Replaced(l, " " + letter, " " + Quoted(name));
    text += l + "\n";
  }
  const ProcessResult batch = Batch(text);
  EXPECT_EQ(batch.exitCode, 1);
  const std::string own = dir_ / "own", inBatch = dir_ / "batch";
  EXPECT_EQ(batch.out, Replaced(expectedOut, own, inBatch));
  EXPECT_EQ(batch.err, Replaced(expectedErr, own, inBatch));
  // What each line wrote, and what it refused to write.
  const std::string fresh = ReadFileText(Unit("fresh", "unit.hex"));
  EXPECT_EQ(ReadFileText(batchNames[0].second), ReadFileText(ownNames[0].second));
  EXPECT_NE(ReadFileText(batchNames[0].second), fresh);
  EXPECT_EQ(ReadFileText(batchNames[1].second), fresh);
  EXPECT_EQ(ReadFileText(batchNames[2].second), ReadFileText(ownNames[2].second));
}

// Each line takes its output file's lock as its own run does: one that
// another program holds fails that line alone, and a line's lock is gone
// once the line is done.
TEST_P(BatchVerb, ALockHeldByAnotherProgramFailsOnlyItsLine) {
  const std::string x = Unit("locks", "x.hex"), y = Unit("locks", "y.hex");
  const std::string before = ReadFileText(x);
  WriteLock held;
  ASSERT_TRUE(held.Acquire(x, 0));
  const ProcessResult r = Batch("set " + Quoted(x) + " " + Quoted(x) + " table=2 --wait 0\n" +  //
                                "set " + Quoted(y) + " " + Quoted(y) + " table=2\n" +           //
                                "set " + Quoted(y) + " " + Quoted(y) + " speed_kmh=80 --wait 0\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "02 32 00 4B 00 82 06 00 00 FF 10 06 00\n02 32 00 4B 00 AE 08 00 00 FF 10 06 00\n");
  EXPECT_EQ(r.err, x + ": in use: another process holds its lock; gave up after 0 s (--wait SECONDS waits longer)\n"
                       "stdin: line 1: set exited with status 1\n");
  EXPECT_EQ(ReadFileText(x), before);
}

// One object a line, each naming its line: the verb's own --json object,
// or the first error of one that has none; CR LF line ends and a last line
// without one.
TEST_P(BatchVerb, JsonLinesNameTheirLines) {
  const std::string a = Unit("json", "a.hex"), missing = dir_ / "json/missing.hex";
  const std::string lines[] = {
      "set " + Quoted(a) + " " + Quoted(a) + " speed_kmh=80",
      "",
      "params " + Quoted(a) + " --json",
      "convert " + Quoted(a) + " " + Quoted(a + ".bin"),
      "convert " + Quoted(missing) + " " + Quoted(a + ".bin"),
      "set " + Quoted(a) + " " + Quoted(a) + " speed_kmh=999",
      "set \"" + a,
      "convert " + Quoted(a) + " -",
      "frobnicate",
  };
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  const ProcessResult r = Batch(text, {"--json"});
  EXPECT_EQ(r.exitCode, 1);
  const std::string file = JsonEscaped(a);
  EXPECT_EQ(r.out,
            R"({"line":1,"exit":0,"output":{"block":"01 32 00 4B 00 AE 08 00 00 FF 10 06 00"}})"
            "\n"
            R"({"line":3,"exit":0,"output":{"table":1,"close_range":50,"open_range":75,"speed_kmh":80,)"
            R"("throttle_correction":0,"phase_approximation":true,"measurement_base":10,"pulses_per_metre":"6.00",)"
            R"("block":"01 32 00 4B 00 AE 08 00 00 FF 10 06 00"}})"
            "\n"
            R"({"line":4,"exit":0,"output":null})"
            "\n"
            R"({"line":5,"exit":1,"output":{"error":{"file":")" +
                JsonEscaped(missing) + R"(","line":null,"reason":")" + SystemErrorText(ENOENT) + R"("}}})" + "\n" +
                R"({"line":6,"exit":1,"output":{"error":{"file":")" + file +
                R"(","line":null,"reason":"not written: speed_kmh=999: speed_kmh takes 25..180"}}})" + "\n" +
                R"({"line":7,"exit":2,"output":{"error":{"file":"stdin","line":7,)"
                R"("reason":"a double quote is not closed on its line"}}})"
                "\n"
                R"({"line":8,"exit":2,"output":{"error":{"file":"stdout","line":null,)"
                R"("reason":"holds the batch's JSON lines; a line cannot write to it"}}})"
                "\n"
                R"({"line":9,"exit":2,"output":{"error":{"file":null,"line":null,)"
                R"("reason":"unknown command 'frobnicate'"}}})"
                "\n");
  EXPECT_EQ(ReadFileText(a + ".bin").size(), 32u);
}

// What a line of a batch cannot do, standard input being the batch's, is
// a usage error of that line; the lines after it run.
TEST_P(BatchVerb, ALineCannotReadStandardInputNorRunABatch) {
  const std::string a = Unit("stdin", "a.hex");
  const ProcessResult r =
      Batch("info -\ndump - --from 0\nconvert - " + Quoted(a + ".bin") + "\nbatch\nbatch --json\n" + "set " +
            Quoted(a) + " " + Quoted(a) + " table=0 >log\n" + "params " + Quoted(a) + " --json\n");
  EXPECT_EQ(r.exitCode, 1);
  // The line that asked for --json has its error object.
  EXPECT_EQ(r.out, R"({"error":{"file":null,"line":null,"reason":"batch: a line of a batch cannot run a batch"}})"
                   "\n"
                   R"({"table":1,"close_range":50,"open_range":75,"speed_kmh":60,"throttle_correction":0,)"
                   R"("phase_approximation":true,"measurement_base":10,"pulses_per_metre":"6.00","block":")" +
                       std::string(kDefaultBlockText) + "\"}\n");
  const std::string held = "stdin: holds the batch's lines; a line cannot read it\n";
  EXPECT_EQ(r.err, held + "stdin: line 1: info exited with status 2\n" + held +
                       "stdin: line 2: dump exited with status 2\n" + held +
                       "stdin: line 3: convert exited with status 2\n"
                       "batch: a line of a batch cannot run a batch\n"
                       "stdin: line 4: batch exited with status 2\n"
                       "batch: a line of a batch cannot run a batch\n"
                       "stdin: line 5: batch exited with status 2\n"
                       "stdin: line 6: unquoted '>': a line is one command; quote it to pass it as it is\n");
  EXPECT_FALSE(std::filesystem::exists(a + ".bin"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "log"));
}

TEST_P(BatchVerb, ABatchThatCannotRunExitsWithTwo) {
  const ProcessResult extra = Batch("", {"lines.txt"});
  EXPECT_EQ(extra.exitCode, 2);
  EXPECT_EQ(extra.out, "");
  EXPECT_NE(extra.err, "");

  const ProcessResult none = Batch("");
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out + none.err, "");
#if !defined(_WIN32)
  // Standard input that cannot be read.
  const ProcessResult folder = RunProcess({CRUISE_CLI, "batch", "--json"}, dir_.path().string());
  EXPECT_EQ(folder.exitCode, 2);
  EXPECT_EQ(folder.out, R"({"error":{"file":"stdin","line":null,"reason":"Is a directory"}})"
                        "\n");
  EXPECT_EQ(folder.err, "stdin: Is a directory\n");
#endif
}

INSTANTIATE_TEST_SUITE_P(Locales, BatchVerb, kLocales);

}  // namespace
