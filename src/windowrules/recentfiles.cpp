// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowrules/recentfiles.h"

#include <algorithm>

std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& name) {
  if (name.empty()) return list;
  list.erase(std::remove(list.begin(), list.end(), name), list.end());
  list.insert(list.begin(), name);
  if (list.size() > kRecentFilesMax) list.resize(kRecentFilesMax);
  return list;
}
