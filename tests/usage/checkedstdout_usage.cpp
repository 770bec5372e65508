// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of cli/checkedstdout.h, compiled.
#include "cli/checkedstdout.h"

#include <iostream>

// Compiled only: the CLI's own code is built into cruiseconf-cli alone.
int CheckedStdoutUsage() {
  CheckedStdout out;  // first thing in main
  std::cout << "the verbs write to std::cout\n";
  if (const int e = out.Finish()) return e;  // flushed and closed; errno or 0

  return 0;
}
