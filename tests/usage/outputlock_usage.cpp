// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of cli/outputlock.h, compiled.
#include "cli/outputlock.h"

#include "cli/report.h"

// Compiled only: the CLI's own code is built into cruiseconf-cli alone.
int WriteLockUsage(const std::string& out, double wait) {
  WriteLock lock;
  if (!AcquireOutputLock(lock, out, wait)) return kExitFailed;  // reported
  // ... read, change, save out ...
  NoteSplitLinks(lock, out);  // after the save

  return 0;
}
