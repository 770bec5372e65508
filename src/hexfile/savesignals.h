// SPDX-License-Identifier: GPL-3.0-or-later
// What a save does about signals. A temporary file is registered while it
// exists; SIGINT, SIGTERM and SIGHUP, where the process leaves them at their
// default, then remove it before they end the process as they would have.
// The three signals are blocked around the creation, registration, rename
// and release of a temporary file, so none of them falls between two steps
// in this thread. Another thread may take one meanwhile: a slot is claimed
// before the file is made, and the handler waits for the name of a claimed
// slot, so that a file just made is removed too. The slots are the save's
// own (AtomicFile, hexfile/atomicfile.h): a slot left claimed would stall
// the handler, so no other code can reach them.
//
//   SaveSignalsBlocked blocked;  // in this thread, for a scope
//
// SIGXFSZ (a size limit, ulimit -f) would end the process in the middle of
// a write; IgnoreFileSizeSignal() makes that write fail with EFBIG instead
// ("File too large"), which the save reports like a full disk. Each program
// calls it once at start.
//
// On Windows the events are Ctrl+C, Ctrl+Break and the console's closing,
// and the block is a lock the handler also takes (savesignals_win32.cpp).
#pragma once

class SaveSignalsBlocked {
 public:
  SaveSignalsBlocked();
  ~SaveSignalsBlocked();
  SaveSignalsBlocked(const SaveSignalsBlocked&) = delete;
  SaveSignalsBlocked& operator=(const SaveSignalsBlocked&) = delete;
};

class SaveTemporaries {
  friend class AtomicFile;
  friend struct SaveTemporariesProbe;  // the tests of the handler

  //   const int slot = Claim();
  //   ... make the file ...
  //   Name(slot, folderFd, name);   // or Forget(slot) if none was made
  //   ...
  //   Forget(slot);

  // A slot for a temporary file about to be made, or -1 when every slot is
  // in use (the file is then not removed by a signal). Installs the handlers
  // on first use. Until the slot is named or forgotten a handler waits for
  // it: nothing may come between but the creation, and no exception.
  static int Claim();
  // The file `name` (one component, at most 255 bytes) of the folder open as
  // folderFd, for a claimed slot; a longer name forgets the slot.
  static void Name(int slot, int folderFd, const char* name);
  static void Forget(int slot);
};

void IgnoreFileSizeSignal();
