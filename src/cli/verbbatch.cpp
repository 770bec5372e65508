// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli batch [--json]: verb lines from standard input, each cut
// into words as a shell would (cli/shellwords.h) and run in order as a run
// of its own would run, in one process: a script that changes many files
// pays the program's start once.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/commandline.h"
#include "cli/report.h"
#include "cli/shellwords.h"
#include "cli/verbs.h"

namespace {

// The next line of standard input without its end ("\n", or "\r\n" of a
// Windows script) into `line`; false at the end of input, and with `error`
// set when the read failed. A last line without "\n" is a line.
bool NextLine(std::string& line, int& error) {
  line.clear();
  for (;;) {
    const int c = std::getc(stdin);
    if (c == EOF) {
      if (std::ferror(stdin)) {
        error = errno != 0 ? errno : EIO;
        return false;
      }
      break;
    }
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return !line.empty();
}

// What a line's verb printed, as its JSON object: null for nothing, the
// text itself where it is no single JSON value (a --help line).
nlohmann::ordered_json Output(const std::string& text) {
  if (text.empty()) return nullptr;
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(text, nullptr, false);
  if (value.is_discarded()) return text;
  return value;
}

// One line's run: its words, then its own exit code.
int RunLine(std::uint64_t number, const std::string& text, bool json) {
  ResetReports();
  const ShellWords words = SplitShellWords(text);
  if (!words.Error.empty()) {
    ReportError(kStdinName, static_cast<std::uint32_t>(number), words.Error);
    if (json)
      std::cout << JsonLine({{"line", number}, {"exit", kExitUsage}, {"output", {{"error", ErrorObject()}}}}) << '\n';
    return kExitUsage;
  }
  if (words.Words.empty()) return kExitOk;

  const BatchLine line{json};
  int code = kExitOk;
  if (json) {
    std::ostringstream captured;
    std::streambuf* const out = std::cout.rdbuf(captured.rdbuf());
    try {
      code = RunCommandLine(words.Words, &line);
    } catch (...) {
      std::cout.rdbuf(out);
      throw;
    }
    std::cout.rdbuf(out);
    // A verb without --json (convert) prints no object of its own: its
    // first error stands in for it.
    nlohmann::ordered_json output = Output(captured.str());
    if (output.is_null() && !ErrorObject().is_null()) output = {{"error", ErrorObject()}};
    std::cout << JsonLine({{"line", number}, {"exit", code}, {"output", output}}) << '\n';
  } else {
    code = RunCommandLine(words.Words, &line);
  }
  if (code != kExitOk)
    std::cerr << kStdinName << ": line " << number << ": " << words.Words[0] << " exited with status " << code << '\n';
  // Whoever reads the results as they come sees each line's at its end.
  std::cout.flush();
  return code;
}

int RunBatch(bool json) {
  bool anyFailed = false;
  std::string text;
  int error = 0;
  for (std::uint64_t number = 1; NextLine(text, error); ++number) {
    if (RunLine(number, text, json) != kExitOk) anyFailed = true;
  }
  // Each line said what it wrote; the batch as a whole starts afresh.
  ResetReports();
  SetJsonOutput(json);
  if (error != 0) {
    ReportError(kStdinName, std::strerror(error));
    return kExitUsage;
  }
  return anyFailed ? kExitFailed : kExitOk;
}

}  // namespace

Verb AddBatchVerb(CLI::App& app) {
  auto json = std::make_shared<bool>(false);
  CLI::App* command =
      app.add_subcommand("batch", "Run verb lines from standard input in one process, each as a run of its own");
  command->add_flag("--json", *json,
                    "Print one JSON object a line: {\"line\": N, \"exit\": S, \"output\": the verb's --json object}");
  command->footer(
      "Each line is one command without the program's name, its words quoted as\n"
      "in a POSIX shell ('...', \"...\", \\) and nothing expanded; # starts a\n"
      "comment. Each line reads, locks and writes its files, prints and exits as\n"
      "the same command run on its own would; a line that fails is reported as\n"
      "\"stdin: line N: VERB exited with status S\" and the next line runs.\n"
      "No line may read standard input, which holds the lines. Exits with 0 when\n"
      "every line succeeded, 1 when any failed, 2 when the input cannot be read.\n\n"
      "Example:\n"
      "  cruiseconf-cli batch < changes.txt\n"
      "  where changes.txt holds lines such as\n"
      "  set \"unit 1.hex\" \"unit 1.hex\" speed_kmh=80");
  return {command, [json] { return RunBatch(*json); }};
}
