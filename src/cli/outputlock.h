// SPDX-License-Identifier: GPL-3.0-or-later
// The CLI's side of the write lock (hexfile/writelock.h) that a writing verb
// holds on its output file for its whole run, so that two runs on one file,
// or a run and the window, take turns:
//
//   WriteLock lock;
//   if (!AcquireOutputLock(lock, out, wait)) return kExitFailed;  // reported
//   // ... read, change, save out ...
//   NoteSplitLinks(lock, out);  // after the save
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "hexfile/writelock.h"

inline constexpr double kDefaultLockWait = 10.0;  // seconds

// lock.Acquire(out, waitSeconds); when another process held the lock all
// that time, says so on stderr and returns false.
bool AcquireOutputLock(WriteLock& lock, const std::string& out, double waitSeconds);

// A save has just replaced `out`: when the old file had other hard links,
// says on stderr that they keep the old contents.
void NoteSplitLinks(const WriteLock& lock, const std::string& out);

// --wait SECONDS for a verb that writes a file.
void AddWaitOption(CLI::App& command, double& seconds);
