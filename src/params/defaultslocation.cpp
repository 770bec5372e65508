// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/defaultslocation.h"

#include "platform/openfile.h"

namespace {

constexpr const char* kFileName = "defaults.txt";

}  // namespace

DefaultsPlaces DefaultsPlacesOf(const std::string& exeDir) {
  return {exeDir, IsInstalledLocation(exeDir, InstallBinDir()), UserConfigDir(), SystemConfigDirs()};
}

std::string LocateDefaults(const DefaultsPlaces& places) {
  const std::string beside = InFolder(places.ExeDir, kFileName);
  if (AnythingAt(beside)) return beside;
  // Reached only when nothing stands beside the executable. Installed is tested first, so an
  // installed program never takes this path, however writable its folder is.
  if (!places.Installed && FolderTakesFiles(places.ExeDir)) return beside;
  const std::string user = places.UserConfigDir.empty() ? std::string() : InFolder(places.UserConfigDir, kFileName);
  if (!user.empty() && AnythingAt(user)) return user;
  for (const std::string& dir : places.SystemConfigDirs) {
    const std::string system = InFolder(dir, kFileName);
    if (AnythingAt(system)) return system;
  }
  // Tested only after the system-wide folders, so a missing user folder does no harm as long as
  // one of them holds the file.
  if (user.empty())
    throw ENoConfigDir("No configuration folder for defaults.txt: neither XDG_CONFIG_HOME nor HOME is set");
  return user;
}

bool AnythingAt(const std::string& path) { return NameExists(path); }
