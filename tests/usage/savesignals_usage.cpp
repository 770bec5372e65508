// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/savesignals.h, compiled.
#include "hexfile/savesignals.h"

// Not run: it would change how the process takes signals.
void SavesignalsUsage() {
  SaveSignalsBlocked blocked;  // in this thread, for a scope
}
