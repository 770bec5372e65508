// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>

#include "platform/folders.h"

// Leaves the work to std::filesystem, whose calls here throw on failure, though MakeFolder returns
// false for an existing folder and RemoveTree accepts a missing path.
bool MakeFolder(const std::string& path) { return std::filesystem::create_directory(path); }

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

void RemoveTree(const std::string& path) { std::filesystem::remove_all(path); }
