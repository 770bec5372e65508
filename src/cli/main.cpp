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

#include "cli/checked_stdout.h"
#include "cli/consolecodepages.h"
#include "cli/program_arguments.h"
#include "cli/report.h"
#include "cli/verbs.h"
#include "hexfile/inouterror.h"
#include "hexfile/savesignals.h"
#include "platform/systemerror.h"

namespace {

struct VerbEntry {
  const char* name;
  Verb (*add)(CLI::App&);
};

// Every verb, in the order of the help text.
constexpr VerbEntry kVerbs[] = {
    {"info", AddInfoVerb}, {"convert", AddConvertVerb},   {"params", AddParamsVerb}, {"set", AddSetVerb},
    {"crc", AddCrcVerb},   {"defaults", AddDefaultsVerb}, {"dump", AddDumpVerb},
};

// The verb named by the first argument, or nullptr when the first argument
// is an option or names no verb.
const VerbEntry* ChosenVerb(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return nullptr;
  for (const VerbEntry& verb : kVerbs) {
    if (std::strcmp(verb.name, argv[1]) == 0) return &verb;
  }
  return nullptr;
}

// The verb is the first argument that is no option; CLI11 would call an
// unknown one "not expected", or ask for a subcommand.
const char* UnknownVerb(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-' || ChosenVerb(argc, argv) != nullptr) return nullptr;
  return argv[1];
}

// Whether --json stands among the arguments, for errors found before they
// are parsed.
bool AsksForJson(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--json") == 0) return true;
  }
  return false;
}

void PrintUsageJson(const std::string& reason) {
  std::cout << JsonLine({{"error", {{"file", nullptr}, {"line", nullptr}, {"reason", reason}}}}) << '\n';
}

int RunVerb(CLI::App& app, const std::vector<Verb>& verbs, int argc, char** argv) {
  if (const char* word = UnknownVerb(argc, argv)) {
    const std::string reason = std::string("unknown command '") + word + "'";
    std::cerr << EscapeControls(reason) << "\nRun with --help for more information.\n";
    if (JsonOutput()) PrintUsageJson(reason);
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and --version print to stdout and exit 0; the rest is usage.
    if (app.exit(e) == 0) return kExitOk;
    if (JsonOutput()) PrintUsageJson(e.what());
    return kExitUsage;
  }

  // Each verb with --json says so itself.
  SetJsonOutput(false);
  try {
    for (const Verb& verb : verbs) {
      if (verb.command->parsed()) return verb.run();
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
  SetJsonOutput(AsksForJson(argc, argv));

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
  std::vector<Verb> verbs;
  if (const VerbEntry* chosen = ChosenVerb(argc, argv)) {
    verbs.push_back(chosen->add(app));
  } else {
    for (const VerbEntry& verb : kVerbs) verbs.push_back(verb.add(app));
  }

  int code = RunVerb(app, verbs, argc, argv);
  PrintPendingJsonError();
  if (const int error = out.Finish()) {
    std::cerr << "cruiseconf-cli: " << kStdoutName << ": " << SystemErrorText(error);
    if (!WrittenFile().empty()) std::cerr << "; " << EscapeControls(WrittenFile()) << " was written";
    std::cerr << '\n';
    if (code == kExitOk) code = kExitFailed;
  }
  return code;
}
