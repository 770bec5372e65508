// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/defaultslocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "defaults.txt";
constexpr const char* kAppFolder = "cruiseconf";

// An absolute value of the variable, trailing slashes dropped ("/" stays).
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  std::string text = value != nullptr ? value : "";
  if (text.empty() || text.front() != '/') return {};
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string Inside(const std::string& dir, const char* name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::string ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string UserConfigDir() {
  std::string base = AbsoluteEnv("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = AbsoluteEnv("HOME");
    if (home.empty()) return {};
    base = Inside(home, ".config");
  }
  return Inside(base, kAppFolder);
}

std::vector<std::string> SystemConfigDirs() {
  const char* value = std::getenv("XDG_CONFIG_DIRS");
  const std::string list = value != nullptr && *value != '\0' ? value : "/etc/xdg";
  std::vector<std::string> dirs;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    std::string dir = list.substr(start, end - start);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!dir.empty() && dir.front() == '/') dirs.push_back(Inside(dir, kAppFolder));
    start = end + 1;
  }
  return dirs;
}

bool IsInstalledLocation(const std::string& exeDir, const std::string& installBinDir) {
  if (!installBinDir.empty() && SameFolder(exeDir, installBinDir)) return true;
  const fs::path dir = fs::path(exeDir).lexically_normal();
  const fs::path bin = dir.filename().empty() ? dir.parent_path() : dir;
  std::error_code ec;
  return bin.filename() == "bin" && fs::is_directory(bin.parent_path() / "share", ec);
}

std::string InstallBinDir() { return CRUISE_INSTALL_BINDIR; }

DefaultsPlaces DefaultsPlacesOf(const std::string& exeDir) {
  return {exeDir, IsInstalledLocation(exeDir, InstallBinDir()), UserConfigDir(), SystemConfigDirs()};
}

std::string LocateDefaults(const DefaultsPlaces& places) {
  const std::string beside = Inside(places.ExeDir, kFileName);
  if (AnythingAt(beside)) return beside;
  if (!places.Installed && ::access(places.ExeDir.c_str(), W_OK) == 0) return beside;
  const std::string user = places.UserConfigDir.empty() ? std::string() : Inside(places.UserConfigDir, kFileName);
  if (!user.empty() && AnythingAt(user)) return user;
  for (const std::string& dir : places.SystemConfigDirs) {
    const std::string system = Inside(dir, kFileName);
    if (AnythingAt(system)) return system;
  }
  if (user.empty())
    throw ENoConfigDir("No configuration folder for defaults.txt: neither XDG_CONFIG_HOME nor HOME is set");
  return user;
}

bool AnythingAt(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}
