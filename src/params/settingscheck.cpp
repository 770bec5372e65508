// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/settingscheck.h"

#include <utility>

#include "hexfile/hexpairs.h"
#include "params/paramblock.h"

std::optional<SettingProblem> SettingProblemOf(std::size_t setting, const std::uint8_t* buffer, char separator) {
  const SettingRow& row = kSettings[setting];
  int value = 0;
  const bool coded = StoredValue(row, buffer, value);
  // The flag reads as 0 or 1 whatever its byte, so it is never outside.
  if (coded && value >= row.Range.Min && value <= row.Range.Max) return std::nullopt;
  return SettingProblem{setting, coded, coded ? ValueText(row, value, separator) : std::string(),
                        HexPairsText(buffer + row.First, row.Last - row.First + 1)};
}

std::vector<SettingProblem> SettingProblems(const std::uint8_t* buffer, char separator) {
  std::vector<SettingProblem> problems;
  for (std::size_t k = 0; k < kSettingCount; ++k)
    if (auto problem = SettingProblemOf(k, buffer, separator)) problems.push_back(std::move(*problem));
  return problems;
}

std::vector<std::string> OutOfRangeSettings(const std::uint8_t* buffer, char separator, std::uint32_t first,
                                            std::uint32_t last) {
  std::vector<std::string> lines;
  for (const SettingProblem& p : SettingProblems(buffer, separator)) {
    const SettingRow& row = kSettings[p.Setting];
    // Both ends are inclusive and one shared byte is enough: for first..last of 12..15,
    // close_range (11..12) and speed_kmh (15..16) are both reported.
    if (row.Last < first || row.First > last) continue;
    if (p.Coded)
      lines.push_back(std::string(row.Caption) + ": " + p.Value + " (допустимо " + row.RangeText + ")");
    else
      lines.push_back(std::string(row.Caption) + ": байты " + p.Bytes);
  }
  return lines;
}
