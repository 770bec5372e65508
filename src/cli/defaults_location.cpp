/*
 * Builds two folder paths from the process link and the environment, without checking that either
 * folder exists.
 */
#include "cli/defaults_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // With no readable link the current directory stands in.
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string UserConfigDir() {
  std::string base = Env("XDG_CONFIG_HOME");
  if (base.empty()) {
    std::string home = Env("HOME");
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // HOME "/home/u/" gives "/home/u/.config"; "/" keeps its slash and gives "//.config".
    base = (home.empty() ? std::string("/") : home) + "/.config";
  }
  return base + "/cruiseconf";
}
