// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs of cruiseconf-cli. Each Add...Verb registers its subcommand with
// its arguments and returns how to run it once the command line is parsed.
#pragma once

#include <functional>

#include <CLI/CLI.hpp>

struct Verb {
  CLI::App* command;
  std::function<int()> run;  // returns the exit code
};

Verb AddInfoVerb(CLI::App& app);
Verb AddConvertVerb(CLI::App& app);
Verb AddParamsVerb(CLI::App& app);
Verb AddSetVerb(CLI::App& app);
Verb AddCrcVerb(CLI::App& app);
Verb AddDefaultsVerb(CLI::App& app);
Verb AddDumpVerb(CLI::App& app);
Verb AddDiffVerb(CLI::App& app);
Verb AddBatchVerb(CLI::App& app);
