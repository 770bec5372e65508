// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the block's settings (params/settingstable.h) lie in the ranges
// the window's controls allow. A write asks before it puts a value outside
// those ranges into a file:
//
//   std::vector<std::string> lines = OutOfRangeSettings(buffer, separator);
//   const bool ask = !lines.empty();  // before the write, listing the lines
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line for each setting whose value, decoded from the block as the
// controls would show it, lies outside its control's range:
// "<caption>: <value> (допустимо <range>)", or "<caption>: байты XX XX" for
// bytes that are not packed BCD. The phase flag takes any byte. Decimals use
// `separator`; the range texts are the range labels'.
std::vector<std::string> OutOfRangeSettings(const std::uint8_t* buffer, char separator);
