// cruiseconf-cli: the window's core for scripts: the image record's reader
// and writer, the parameter block, the selection's CRCs, the default image.
#include <exception>
#include <iostream>
#include <new>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/report.h"
#include "cli/verbs.h"
#include "hexfile/inouterror.h"

int main(int argc, char** argv) {
  CLI::App app{"Reads, checks and converts cruise-control memory images (Intel HEX or raw binary),\n"
               "and shows and changes their settings as the configurator's window does."};
  app.name("cruiseconf-cli");
  app.require_subcommand(1);
  app.footer(
      "Each verb has its own --help with an example; man cruiseconf-cli has them all.\n\n"
      "Example:\n"
      "  cruiseconf-cli params unit.hex");
  std::vector<Verb> verbs;
  verbs.push_back(AddInfoVerb(app));
  verbs.push_back(AddConvertVerb(app));
  verbs.push_back(AddParamsVerb(app));
  verbs.push_back(AddSetVerb(app));
  verbs.push_back(AddCrcVerb(app));
  verbs.push_back(AddDefaultsVerb(app));
  verbs.push_back(AddDumpVerb(app));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  }

  try {
    for (const Verb& verb : verbs) {
      if (verb.command->parsed()) return verb.run();
    }
  } catch (const EInOutError& e) {
    std::cerr << e.what() << '\n';
  } catch (const std::bad_alloc&) {
    std::cerr << "cruiseconf-cli: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "cruiseconf-cli: " << e.what() << '\n';
  }
  return kExitFailed;
}
