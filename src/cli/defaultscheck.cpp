// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/defaultscheck.h"

#include "params/paramblock.h"

std::vector<std::string> RefusedDefaultLines(const std::vector<std::string>& lines, char separator) {
  // In line order, which is the order of kSettings and of kParamKeys.
  std::vector<std::string> refused;
  for (std::size_t i = 0; i < kSettingCount && i < lines.size(); ++i) {
    const SettingRow& row = kSettings[i];
    if (!DefaultLineInside(row, lines[i], separator)) {
      refused.push_back(std::string(row.Key) + ": " + lines[i] + " (" + DefaultLineRange(row) + ")");
    }
  }
  return refused;
}
