// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of cli/programarguments.h, compiled.
#include "cli/programarguments.h"

// Compiled only: the CLI's own code is built into cruiseconf-cli alone.
int ProgramArgumentsUsage(int argc, char** argv) {
  ProgramArguments arguments(argc, argv);  // first thing in main
  argv = arguments.Argv();

  return argv[0] != nullptr;
}
