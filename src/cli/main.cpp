// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli: the window's core for scripts: the image record's reader
// and writer, the parameter block, the selection's CRCs, the default image.
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/checkedstdout.h"
#include "cli/commandline.h"
#include "cli/consolecodepages.h"
#include "cli/programarguments.h"
#include "cli/report.h"
#include "cli/verbs.h"
#include "hexfile/inouterror.h"
#include "hexfile/savesignals.h"
#include "platform/systemerror.h"

namespace {

struct VerbEntry {
  const char* name;
  Verb (*add)(CLI::App&);
  // The operand that "-" makes standard input, and the one that "-" makes
  // standard output, or nullptr.
  const char* readsStdin;
  const char* writesStdout;
};

// Every verb, in the order of the help text.
constexpr VerbEntry kVerbs[] = {
    {"info", AddInfoVerb, "FILE", nullptr},      {"convert", AddConvertVerb, "IN", "OUT"},
    {"params", AddParamsVerb, nullptr, nullptr}, {"set", AddSetVerb, nullptr, nullptr},
    {"crc", AddCrcVerb, nullptr, nullptr},       {"defaults", AddDefaultsVerb, nullptr, nullptr},
    {"dump", AddDumpVerb, "FILE", nullptr},      {"diff", AddDiffVerb, nullptr, nullptr},
    {"batch", AddBatchVerb, nullptr, nullptr},
};

using Args = std::vector<std::string>;

// The verb named by the first argument, or nullptr when the first argument
// is an option or names no verb.
const VerbEntry* ChosenVerb(const Args& args) {
  if (args.empty() || args[0].empty() || args[0][0] == '-') return nullptr;
  for (const VerbEntry& verb : kVerbs) {
    if (args[0] == verb.name) return &verb;
  }
  return nullptr;
}

// The verb is the first argument that is no option; CLI11 would call an
// unknown one "not expected", or ask for a subcommand.
const std::string* UnknownVerb(const Args& args) {
  if (args.empty() || (!args[0].empty() && args[0][0] == '-') || ChosenVerb(args) != nullptr) return nullptr;
  return &args[0];
}

// Whether --json stands among the arguments, for errors found before they
// are parsed.
bool AsksForJson(const Args& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--json") return true;
  }
  return false;
}

void PrintUsageJson(const std::string& reason) {
  std::cout << JsonLine({{"error", {{"file", nullptr}, {"line", nullptr}, {"reason", reason}}}}) << '\n';
}

// Whether the operand `name` of the parsed verb is "-".
bool IsDash(const Verb& verb, const char* name) {
  if (name == nullptr) return false;
  const CLI::Option* option = verb.command->get_option_no_throw(name);
  return option != nullptr && option->count() > 0 && option->as<std::string>() == "-";
}

// What a batch line may not do that its verb would; true, reported as a
// usage error, when the parsed line does it.
bool RefusedInBatch(const VerbEntry& entry, const Verb& verb, const BatchLine& line) {
  if (std::strcmp(entry.name, "batch") == 0) {
    ReportUsageError("batch: a line of a batch cannot run a batch");
    return true;
  }
  if (IsDash(verb, entry.readsStdin)) {
    ReportError(kStdinName, "holds the batch's lines; a line cannot read it");
    return true;
  }
  if (line.JsonLines && IsDash(verb, entry.writesStdout)) {
    ReportError(kStdoutName, "holds the batch's JSON lines; a line cannot write to it");
    return true;
  }
  return false;
}

int RunVerb(CLI::App& app, const std::vector<const VerbEntry*>& entries, const std::vector<Verb>& verbs,
            const Args& args, const BatchLine* line) {
  if (const std::string* word = UnknownVerb(args)) {
    const std::string reason = "unknown command '" + *word + "'";
    std::cerr << EscapeControls(reason) << "\nRun with --help for more information.\n";
    if (JsonOutput()) PrintUsageJson(reason);
    return kExitUsage;
  }
  // CLI11 takes the arguments as main gives them, the program's name first.
  std::vector<char*> argv{const_cast<char*>("cruiseconf-cli")};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  try {
    app.parse(static_cast<int>(argv.size() - 1), argv.data());
  } catch (const CLI::ParseError& e) {
    // Help and --version print to stdout and exit 0; the rest is usage.
    if (app.exit(e) == 0) return kExitOk;
    if (JsonOutput()) PrintUsageJson(e.what());
    return kExitUsage;
  }

  try {
    for (std::size_t i = 0; i < verbs.size(); ++i) {
      if (!verbs[i].command->parsed()) continue;
      if (line != nullptr && RefusedInBatch(*entries[i], verbs[i], *line)) {
        SetJsonOutput(AsksForJson(args) || line->JsonLines);
        return kExitUsage;
      }
      // The verb's own --json, as it was parsed, decides how errors are told.
      const CLI::Option* json = verbs[i].command->get_option_no_throw("--json");
      SetJsonOutput(json != nullptr && json->count() > 0 && json->as<bool>());
      return verbs[i].run();
    }
  } catch (const EInOutError& e) {
    std::cerr << EscapeControls(e.what()) << '\n';
  } catch (const std::bad_alloc&) {
    ReportError("cruiseconf-cli", "out of memory");
  } catch (const std::exception& e) {
    ReportError("cruiseconf-cli", e.what());
  }
  return kExitFailed;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& given, const BatchLine* line) {
  Args args = given;
  const VerbEntry* chosen = ChosenVerb(args);
  CLI::App app{
      "Reads, checks and converts cruise-control memory images (Intel HEX or raw binary),\n"
      "and shows and changes their settings as the configurator's window does."};
  app.name("cruiseconf-cli");
  app.require_subcommand(1);
  app.set_version_flag("--version", "cruiseconf-cli " CRUISE_VERSION);
  app.footer(
      "Each verb has its own --help with an example; man cruiseconf-cli has them all.\n\n"
      "Example:\n"
      "  cruiseconf-cli params unit.hex");
  // A run builds the options of the verb it names and no other; only the
  // top-level help, --version and a line without a verb need them all.
  std::vector<const VerbEntry*> entries;
  std::vector<Verb> verbs;
  if (chosen != nullptr) {
    entries.push_back(chosen);
    verbs.push_back(chosen->add(app));
    // A batch's JSON lines hold each verb's JSON object.
    if (line != nullptr && line->JsonLines && verbs.back().command->get_option_no_throw("--json") != nullptr &&
        !AsksForJson(args))
      args.insert(args.begin() + 1, "--json");
  } else {
    for (const VerbEntry& verb : kVerbs) {
      entries.push_back(&verb);
      verbs.push_back(verb.add(app));
    }
  }
  // A batch's JSON line holds an object for a usage error too.
  SetJsonOutput(AsksForJson(args) || (line != nullptr && line->JsonLines));

  const int code = RunVerb(app, entries, verbs, args, line);
  PrintPendingJsonError();
  return code;
}

int main(int argc, char** argv) {
  // First, so that it ends last: every line is out before the console's
  // code pages go back.
  ConsoleCodePages console;
  ProgramArguments arguments(argc, argv);
  argv = arguments.Argv();
  // A size limit (ulimit -f) is then the error "File too large" of the write
  // that meets it, and the save removes its temporary file.
  IgnoreFileSizeSignal();
  HoldStandardDescriptors();
  CheckedStdout out;

  int code = RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const int error = out.Finish()) {
    std::cerr << "cruiseconf-cli: " << kStdoutName << ": " << SystemErrorText(error);
    if (!WrittenFile().empty()) std::cerr << "; " << EscapeControls(WrittenFile()) << " was written";
    std::cerr << '\n';
    if (code == kExitOk) code = kExitFailed;
  }
  return code;
}
