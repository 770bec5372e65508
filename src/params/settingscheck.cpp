// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/settingscheck.h"

#include "hexview/hexpairs.h"
#include "params/paramblock.h"

std::vector<std::string> OutOfRangeSettings(const std::uint8_t* buffer, char separator) {
  std::vector<std::string> lines;
  for (const SettingRow& row : kSettings) {
    int value = 0;
    if (!StoredValue(row, buffer, value)) {
      lines.push_back(std::string(row.Caption) + ": байты " +
                      HexPairsText(buffer + row.First, row.Last - row.First + 1));
    } else if (value < row.Range.Min || value > row.Range.Max) {
      // The flag reads as 0 or 1 whatever its byte, so it is never outside.
      const std::string shown =
          row.Coding == SettingCoding::BCDHundredths ? HundredthsToText(value, separator) : std::to_string(value);
      lines.push_back(std::string(row.Caption) + ": " + shown + " (допустимо " + row.RangeText + ")");
    }
  }
  return lines;
}
