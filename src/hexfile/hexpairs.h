// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes as the text a user copies out of the grid and pastes into it:
// "02 32 00 4B", two upper-case hexadecimal digits a byte, one space between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string HexPairsText(const std::uint8_t* bytes, std::size_t count);

// The bytes of a text of hexadecimal pairs in either case. Blanks (spaces,
// tabs, line ends) may stand between the pairs and around the text, not
// inside a pair: "02 32 00 4b" and "0232004B" are the same four bytes,
// "02\n32" two. Anything else, a digit without its pair ("2 32") or no pair
// at all, is not such a text: nullopt.
std::optional<std::vector<std::uint8_t>> ParseHexPairs(std::string_view text);
