// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/savesignals.h, compiled.
#include "hexfile/savesignals.h"

// Not run: it would change how the process takes signals.
void SavesignalsUsage(int folderFd, const char* name) {
  SaveSignalsBlocked blocked;  // in this thread, for a scope
  const int slot = ClaimTemporary();
  // ... make the file ...
  NameTemporary(slot, folderFd, name);  // or ForgetTemporary(slot) if none was made
  // ...
  ForgetTemporary(slot);
}
