// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of params/defaultslocation.h, compiled.
#include "params/defaultslocation.h"

#include "params/defaultimage.h"
#include "params/defaultsfile.h"

// Not run: it would create the user's defaults.txt.
void DefaultslocationUsage(char separator) {
  const DefaultsPlaces places = DefaultsPlacesOf(ExecutableDir());
  const std::string path = LocateDefaults(places);  // may raise ENoConfigDir
  LoadOrCreateDefaults(path, separator);            // the window: creates a missing one
  DefaultLinesAt(path, separator);                  // the CLI: creates nothing
}
