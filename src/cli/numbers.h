// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers typed on the command line: decimal digits, or hexadecimal digits
// of either case after "0x" or "0X", at most 0xFFFFFFFF; a leading "+" or
// "-" only where a sign is allowed. No blanks, nothing else.
#pragma once

#include <cstdint>
#include <string_view>

#include <CLI/CLI.hpp>

bool ParseCliNumber(std::string_view text, bool allowSign, std::int64_t& value);

// For CLI11 options that take an index into the image: a number without sign.
const CLI::Validator& IndexNumber();
