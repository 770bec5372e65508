// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter block: thirteen bytes at offsets 10 to 22 of the buffer, and
// the two-way conversion between them and the contents of the controls.
//
// ParamControls is a plain value of what the controls hold; the window maps
// its widgets to it and back, the CLI uses it directly. Both edit through
// the document's WriteBlock (document/imagedocument.h), which is this one:
//
//   ParamControls controls;
//   DecodeBlock(image.Buffer.get(), separator, controls);  // EConvertError on a non-BCD byte
//   controls["speed_kmh"] = "80";
//   WriteBlock(controls, separator, image);  // bytes 10..22, and kept in the next save
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "hexfile/editbuffer.h"
#include "params/paramcontrols.h"
#include "params/settingcoding.h"
#include "params/settingstable.h"

inline constexpr std::size_t kBlockFirst = kSettings[0].First;                // first offset of the block
inline constexpr std::size_t kBlockLast = kSettings[kSettingCount - 1].Last;  // last offset of the block
inline constexpr std::size_t kBlockSize = kBlockLast - kBlockFirst + 1;

// Ranges of the spin edits, by the key of their row.
inline constexpr const SpinRange& kSubThrottleRange = SettingOf("close_range").Range;
inline constexpr const SpinRange& kAddThrottleRange = SettingOf("open_range").Range;
inline constexpr const SpinRange& kSpeedRange = SettingOf("speed_kmh").Range;
inline constexpr const SpinRange& kCorrectionRange = SettingOf("throttle_correction").Range;
inline constexpr const SpinRange& kICPBaseRange = SettingOf("measurement_base").Range;
inline constexpr const SpinRange& kSSArrowRange = kPulsesSetting.Range;  // udSS, hundredths

// A spin edit's value as it reads: the integer conversion of its text, or the
// minimum when the text does not convert. Not clamped.
int SpinValue(const std::string& text, const SpinRange& range);

// Writes offsets 10..22 of `buffer` from the controls, in offset order.
// A value beyond its field, which the controls hold only while being edited,
// stores the low 16 bits of its two's complement in a 16-bit field and the
// last two decimal digits of its magnitude in a BCD byte; an edSS fraction
// that rounds to 100 hundredths (6,999) carries into the integer part (07 00).
void EncodeBlock(const ParamControls& controls, char separator, std::uint8_t* buffer);
// EncodeSetting (params/settingcoding.h) is its step for one setting.

// EncodeBlock into the image's buffer, and the block joins the range the next
// save writes (IncludeInSave, hexfile/bufferexchange.h) when the image record
// starts above it: what every change of a setting does, in the window and in
// the CLI.
void WriteBlock(const ParamControls& controls, char separator, EditBuffer& image);
// The same for one setting: a change of one control writes that setting's
// bytes only, so that a field the image could not fill (DecodeSettings)
// keeps the image's bytes.
void WriteSetting(const SettingRow& row, const ParamControls& controls, char separator, EditBuffer& image);

// Offsets 10..22 as upper-case hexadecimal pairs separated by blanks
// ("01 32 00 4B ...").
std::string BlockText(const std::uint8_t* buffer);

// Fills `controls` from offsets 10..22 in offset order. Raises EConvertError
// "'XX' is not a valid integer value" at the first of offsets 20..22 that is
// not packed BCD; fields before it already hold their new contents, later
// ones keep what they had.
void DecodeBlock(const std::uint8_t* buffer, char separator, ParamControls& controls);

// Fills every field whose bytes can be read, as DecodeBlock does but without
// stopping at a byte that is not packed BCD and without bringing the
// measurement base into its range: the fields show the block's own values.
// Returns, by setting (kSettings order), whether its field was filled; one
// that was not keeps its contents.
std::array<bool, kSettingCount> DecodeSettings(const std::uint8_t* buffer, char separator, ParamControls& controls);

// The whole number of hundredths in a text that passes IsFloatStr, computed
// exactly from its decimal digits and truncated toward zero (1,057 -> 105),
// saturated at +-2147483647. Raises EConvertError for any other text.
long long HundredthsFromText(const std::string& text, char separator);

// udSS's value as edSS's text: value / 100 with two decimals (600 -> "6,00").
std::string HundredthsToText(int hundredths, char separator);
