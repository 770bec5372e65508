// SPDX-License-Identifier: GPL-3.0-or-later
// An offset typed by the user, in either form the address panel shows it:
// hexadecimal ("1A", also "$1A" or "0x1A") or decimal after "#" ("#26").
// Blanks around the text are ignored; digits in either case.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The offset, or nullopt for a text that is none. An offset too large for
// any image still reads (as UINT64_MAX at most), so that the caller can say
// that it lies outside the image rather than that it is no number.
std::optional<std::uint64_t> ParseOffset(std::string_view text);
