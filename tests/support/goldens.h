// SPDX-License-Identifier: GPL-3.0-or-later
// Expected values that the tests of several folders share: the parameter
// block after Defaults and after Empty, and the range texts that the
// window's labels and the CLI's messages show.
#pragma once

#include <array>
#include <cstdint>

// Offsets 10..22 from the built-in defaults.txt.
inline constexpr std::array<std::uint8_t, 13> kDefaultBlockBytes = {0x01, 0x32, 0x00, 0x4B, 0x00, 0x82, 0x06,
                                                                    0x00, 0x00, 0xFF, 0x10, 0x06, 0x00};
inline constexpr const char* kDefaultBlockText = "01 32 00 4B 00 82 06 00 00 FF 10 06 00";
// Offsets 10..22 of the empty image.
inline constexpr const char* kEmptyBlockText = "FF FF FF FF FF FF FF FF FF FF FF FF FF";

// The ranges of the settings, as Label9..Label14 show them.
inline constexpr const char* kThrottleRangeText = "0..254";  // closing and opening
inline constexpr const char* kSpeedRangeText = "25..180";
inline constexpr const char* kCorrectionRangeText = "-50..+50";
inline constexpr const char* kICPBaseRangeText = "1..50";
inline constexpr const char* kPulsesRangeText = "1,00..50,00";
