// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program and the user's configuration are on a POSIX system.
#include "params/defaultslocation.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "cruiseconf";

// An absolute value of the variable, trailing slashes dropped ("/" stays).
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  std::string text = value != nullptr ? value : "";
  // A relative value gives the same empty result as an unset variable.
  if (text.empty() || text.front() != '/') return {};
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Compares the folders themselves rather than their spelling, so a path through a symbolic link
  // still matches. A folder that does not exist sets ec and counts as different instead of
  // throwing.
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
    base = InFolder(home, ".config");
  }
  return InFolder(base, kAppFolder);
}

std::vector<std::string> SystemConfigDirs() {
  const char* value = std::getenv("XDG_CONFIG_DIRS");
  const std::string list = value != nullptr && *value != '\0' ? value : "/etc/xdg";
  std::vector<std::string> dirs;
  std::size_t start = 0;
  while (start <= list.size()) {
    // Without a further colon find gives npos, which min turns into the list's end; start then
    // passes size() and the loop stops.
    const std::size_t end = std::min(list.find(':', start), list.size());
    std::string dir = list.substr(start, end - start);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Drops empty entries, as "a::b" produces, and relative ones.
    if (!dir.empty() && dir.front() == '/') dirs.push_back(InFolder(dir, kAppFolder));
    start = end + 1;
  }
  return dirs;
}

bool IsInstalledLocation(const std::string& exeDir, const std::string& installBinDir) {
  if (!installBinDir.empty() && SameFolder(exeDir, installBinDir)) return true;
  const fs::path dir = fs::path(exeDir).lexically_normal();
  // A trailing slash leaves the filename empty: "/opt/x/bin/" needs parent_path() to become
  // "/opt/x/bin" before its name can be compared.
  const fs::path bin = dir.filename().empty() ? dir.parent_path() : dir;
  std::error_code ec;
  return bin.filename() == "bin" && fs::is_directory(bin.parent_path() / "share", ec);
}

std::string InstallBinDir() { return CRUISE_INSTALL_BINDIR; }

std::string InFolder(const std::string& dir, const char* name) {
  // An empty dir gives the bare name, not a path under "/".
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// A folder that does not exist also gives false.
bool FolderTakesFiles(const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; }
