// cruiseconf-cli: the image record's reader and writer for scripts.
#include <exception>
#include <iostream>
#include <new>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/report.h"
#include "cli/verbs.h"
#include "hexfile/ihexreader.h"

int main(int argc, char** argv) {
  CLI::App app{"Reads, checks and converts cruise-control memory images (Intel HEX or raw binary)."};
  app.name("cruiseconf-cli");
  app.require_subcommand(1);
  std::vector<Verb> verbs;
  verbs.push_back(AddInfoVerb(app));
  verbs.push_back(AddConvertVerb(app));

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
