// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the block's settings (params/settingstable.h) lie in the ranges
// the window's controls allow. A write asks before it puts a value outside
// those ranges into a file:
//
//   std::vector<std::string> lines = OutOfRangeSettings(buffer, separator, 0, 22);
//   const bool ask = !lines.empty();  // before the write, listing the lines
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A setting whose value, decoded from the block as the controls would show
// it, lies outside its control's range, or whose bytes are not packed BCD.
// The phase flag takes any byte.
struct SettingProblem {
  std::size_t Setting;  // index into kSettings
  bool Coded;           // false: a byte is not packed BCD, and the field cannot show it
  std::string Value;    // with Coded: the value as the control shows it, decimals with the separator
  std::string Bytes;    // its bytes, "XX XX"
};
std::vector<SettingProblem> SettingProblems(const std::uint8_t* buffer, char separator);
// The problem of the one setting kSettings[setting], if it has one.
std::optional<SettingProblem> SettingProblemOf(std::size_t setting, const std::uint8_t* buffer, char separator);

// One line for each problem of a setting with a byte in first..last, the
// bytes a write puts into the file: "<caption>: <value> (допустимо
// <range>)", or "<caption>: байты XX XX" for bytes that are not packed BCD.
// Decimals use `separator`; the range texts are the range labels'.
std::vector<std::string> OutOfRangeSettings(const std::uint8_t* buffer, char separator, std::uint32_t first,
                                            std::uint32_t last);
