// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/defaultscheck.h"

#include <cstdint>

#include "params/conversions.h"
#include "params/paramblock.h"

namespace {

bool IntIn(const std::string& line, const SpinRange& range) {
  std::int32_t value = 0;
  return TryStrToInt(line, value) && value >= range.Min && value <= range.Max;
}

// Whether a line, read as the window reads it, lies inside the row's range.
bool Inside(const SettingRow& row, const std::string& line, char separator) {
  switch (row.Coding) {
    case SettingCoding::Flag:
      return line == "0" || line == "1";
    case SettingCoding::BCDHundredths: {
      // Either separator, as ApplyDefaultLines takes the line.
      const std::string l = WithSeparator(line, separator);
      if (!IsFloatStr(l, separator)) return false;
      const long long hundredths = HundredthsFromText(l, separator);
      return hundredths >= row.Range.Min && hundredths <= row.Range.Max;
    }
    default:
      return IntIn(line, row.Range);
  }
}

}  // namespace

std::vector<std::string> RefusedDefaultLines(const std::vector<std::string>& lines, char separator) {
  // In line order, which is the order of kSettings and of kParamKeys.
  std::vector<std::string> refused;
  for (std::size_t i = 0; i < kSettingCount && i < lines.size(); ++i) {
    const SettingRow& row = kSettings[i];
    if (!Inside(row, lines[i], separator)) {
      const char* range = row.Coding == SettingCoding::Flag ? "0 or 1" : row.RangeText;
      refused.push_back(std::string(row.Key) + ": " + lines[i] + " (" + range + ")");
    }
  }
  return refused;
}
