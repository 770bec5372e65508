// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/settingscheck.h"

#include "hexfile/hexpairs.h"
#include "params/paramblock.h"

std::vector<SettingProblem> SettingProblems(const std::uint8_t* buffer, char separator) {
  std::vector<SettingProblem> problems;
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    const SettingRow& row = kSettings[k];
    int value = 0;
    const bool coded = StoredValue(row, buffer, value);
    // The flag reads as 0 or 1 whatever its byte, so it is never outside.
    if (coded && value >= row.Range.Min && value <= row.Range.Max) continue;
    problems.push_back({k, coded, coded ? ValueText(row, value, separator) : std::string(),
                        HexPairsText(buffer + row.First, row.Last - row.First + 1)});
  }
  return problems;
}

std::vector<std::string> OutOfRangeSettings(const std::uint8_t* buffer, char separator, std::uint32_t first,
                                            std::uint32_t last) {
  std::vector<std::string> lines;
  for (const SettingProblem& p : SettingProblems(buffer, separator)) {
    const SettingRow& row = kSettings[p.Setting];
    if (row.Last < first || row.First > last) continue;
    if (p.Coded)
      lines.push_back(std::string(row.Caption) + ": " + p.Value + " (допустимо " + row.RangeText + ")");
    else
      lines.push_back(std::string(row.Caption) + ": байты " + p.Bytes);
  }
  return lines;
}
