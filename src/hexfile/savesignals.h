// SPDX-License-Identifier: GPL-3.0-or-later
// What a save does about signals. A temporary file is registered while it
// exists; SIGINT, SIGTERM and SIGHUP, where the process leaves them at their
// default, then remove it before they end the process as they would have.
// The three signals are blocked around the creation, registration, rename
// and release of a temporary file, so none of them falls between two steps.
//
//   SaveSignalsBlocked blocked;         // in this thread, for a scope
//   const int slot = RegisterTemporary(folderFd, name);
//   ...
//   ForgetTemporary(slot);
//
// SIGXFSZ (a size limit, ulimit -f) would end the process in the middle of
// a write; IgnoreFileSizeSignal() makes that write fail with EFBIG instead
// ("File too large"), which the save reports like a full disk. Each program
// calls it once at start.
#pragma once

#include <signal.h>

class SaveSignalsBlocked {
 public:
  SaveSignalsBlocked();
  ~SaveSignalsBlocked();
  SaveSignalsBlocked(const SaveSignalsBlocked&) = delete;
  SaveSignalsBlocked& operator=(const SaveSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// Registers the file `name` (one component, at most 255 bytes) of the
// folder open as folderFd. Returns the slot, or -1 when every slot is in use
// (the file is then not removed by a signal). Installs the handlers on
// first use.
int RegisterTemporary(int folderFd, const char* name);
void ForgetTemporary(int slot);

void IgnoreFileSizeSignal();
