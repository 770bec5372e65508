// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Defaults command finds defaults.txt.
//
//   const DefaultsPlaces places = DefaultsPlacesOf(ExecutableDir());
//   const std::string path = LocateDefaults(places);  // may raise ENoConfigDir
//   LoadOrCreateDefaults(path, separator);            // the window: creates a missing one
//   DefaultLinesAt(path, separator);                  // the CLI: creates nothing
//
// A defaults.txt beside the executable always wins, so that a build tree or
// an unpacked copy carries its own. A program that is not installed keeps
// its file there while that folder is writable. An installed program never
// writes beside itself, even as root: it uses the user's file, else the
// first system-wide one of $XDG_CONFIG_DIRS, else it creates the user's.
// On Windows the user's folder is %APPDATA%\cruiseconf, and the system-wide
// one %PROGRAMDATA%\cruiseconf (defaultslocation_win32.cpp).
#pragma once

#include <string>
#include <vector>

#include "hexfile/cruiseerror.h"

// Neither $XDG_CONFIG_HOME nor $HOME names a folder, and the user's file is
// needed.
class ENoConfigDir : public ECruiseError {
 public:
  using ECruiseError::ECruiseError;
};

struct DefaultsPlaces {
  std::string ExeDir;                         // the running executable's folder
  bool Installed = false;                     // see IsInstalledLocation
  std::string UserConfigDir;                  // empty: no configuration folder is known
  std::vector<std::string> SystemConfigDirs;  // each with its "cruiseconf" folder, in order
};

// The folder of the running executable, symbolic links resolved ("." when
// the system cannot tell).
std::string ExecutableDir();

// $XDG_CONFIG_HOME/cruiseconf, else $HOME/.config/cruiseconf; a relative or
// empty variable counts as unset. Empty when neither names a folder, never
// a folder under "/" made up for a missing $HOME.
std::string UserConfigDir();

// Each absolute entry of $XDG_CONFIG_DIRS (default /etc/xdg) + "/cruiseconf".
std::vector<std::string> SystemConfigDirs();

// Whether `exeDir` is where an install put the program: the bin folder it
// was configured for (`installBinDir`), or any folder named "bin" beside a
// "share" folder, as `cmake --install --prefix P` or DESTDIR leave it.
bool IsInstalledLocation(const std::string& exeDir, const std::string& installBinDir);

// The bin folder of the install prefix the build was configured for.
std::string InstallBinDir();

// The places of this process, from its environment and InstallBinDir().
DefaultsPlaces DefaultsPlacesOf(const std::string& exeDir);

// The path of defaults.txt by the rule above; creates nothing. Raises
// ENoConfigDir when the user's file would be used but no folder is known.
std::string LocateDefaults(const DefaultsPlaces& places);

// `name` inside the folder `dir`, with the system's separator.
std::string InFolder(const std::string& dir, const char* name);

// Whether the program may create files in the folder.
bool FolderTakesFiles(const std::string& dir);

// Whether anything stands at the name, a folder or a dangling link
// included: such a defaults.txt is reported rather than passed over or
// replaced.
bool AnythingAt(const std::string& path);
