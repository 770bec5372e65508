// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/defaults_check.h"

#include <cstdint>
#include <iterator>
#include <tuple>

#include "cli/param_keys.h"
#include "params/conversions.h"
#include "params/paramblock.h"

namespace {

// Holds the lines of a defaults file against fixed ranges and collects those that fall outside.
// RefusedDefaultLines pairs each line with the table entry at the same index, which supplies both
// the test and the range text shown, while IntIn does the whole-number tests.
bool IntIn(const std::string& line, int min, int max) {
  std::int32_t value = 0;
  return TryStrToInt(line, value) && value >= min && value <= max;
}

bool IntIn(const std::string& line, const SpinRange& range) { return IntIn(line, range.Min, range.Max); }

}  // namespace

std::vector<std::string> RefusedDefaultLines(const std::vector<std::string>& lines, char separator) {
  // In line order, which is the order of kParamKeys.
  const struct {
    const char* range;
    bool (*inside)(const std::string& line, char separator);
  } kLines[] = {
      {"0..2", [](const std::string& l, char) { return IntIn(l, 0, 2); }},
      {"0..254", [](const std::string& l, char) { return IntIn(l, kSubThrottleRange); }},
      {"0..254", [](const std::string& l, char) { return IntIn(l, kAddThrottleRange); }},
      {"25..180", [](const std::string& l, char) { return IntIn(l, kSpeedRange); }},
      {"-50..+50", [](const std::string& l, char) { return IntIn(l, kCorrectionRange); }},
      {"0 or 1", [](const std::string& l, char) { return l == "0" || l == "1"; }},
      {"1..50", [](const std::string& l, char) { return IntIn(l, kICPBaseRange); }},
      {"1,00..50,00",
       [](const std::string& line, char sep) {
         // Either separator, as ApplyDefaultLines takes line 8.
         const std::string l = WithSeparator(line, sep);
         // The number test comes first, so that only text that reads as a number is converted and
         // compared.
         if (!IsFloatStr(l, sep)) return false;
         const long long hundredths = HundredthsFromText(l, sep);
         return hundredths >= kSSArrowRange.Min && hundredths <= kSSArrowRange.Max;
       }},
  };
  // The names come from kParamKeys by the same index, so a table of another length would leave an
  // entry without its partner.
  static_assert(std::size(kLines) == std::tuple_size_v<decltype(kParamKeys)>);
  std::vector<std::string> refused;
  // Stops at the shorter of the two: a file of three lines has three checked, and lines after the
  // eighth are ignored.
  for (std::size_t i = 0; i < std::size(kLines) && i < lines.size(); ++i) {
    if (!kLines[i].inside(lines[i], separator)) {
      refused.push_back(std::string(kParamKeys[i].Name) + ": " + lines[i] + " (" + kLines[i].range + ")");
    }
  }
  return refused;
}
