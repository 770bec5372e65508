// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter block: thirteen bytes at offsets 10 to 22 of the buffer, and
// the two-way conversion between them and the contents of the controls.
//
// ParamControls is a plain value of what the controls hold; the window maps
// its widgets to it and back, the CLI uses it directly. Both edit through
// WriteBlock:
//
//   ParamControls controls;
//   DecodeBlock(image.Buffer.get(), separator, controls);   // EConvertError on a non-BCD byte
//   controls.SpeedUserDefined = "80";
//   WriteBlock(controls, separator, image);                  // bytes 10..22, and kept in the next save
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "hexfile/editbuffer.h"

inline constexpr std::size_t kBlockFirst = 10;  // first offset of the block
inline constexpr std::size_t kBlockLast = 22;   // last offset of the block
inline constexpr std::size_t kBlockSize = kBlockLast - kBlockFirst + 1;

// Ranges of the spin edits (minimum, maximum, increment).
struct SpinRange {
  int Min, Max, Increment;
};
inline constexpr SpinRange kSubThrottleRange{0, 254, 1};
inline constexpr SpinRange kAddThrottleRange{0, 254, 1};
inline constexpr SpinRange kSpeedRange{25, 180, 1};
inline constexpr SpinRange kCorrectionRange{-50, 50, 5};
inline constexpr SpinRange kICPBaseRange{1, 50, 1};
inline constexpr SpinRange kSSArrowRange{100, 5000, 1};  // udSS, hundredths

// The entries of cbCurrentTableSet, by TableIndex.
inline constexpr std::array<const char*, 3> kTableNames = {"Комфорт", "Норма", "Динамика"};

// Each field as its control holds it, with the block's offsets. The texts are
// the controls' own, so they may stand outside the range while being edited.
struct ParamControls {
  int TableIndex = -1;                  // control table 0..2 (kTableNames), -1 none; offset 10
  std::string SubThrottleDiap = "0";    // throttle travel for closing, 0..254; 11-12, 16-bit LE
  std::string AddThrottleDiap = "0";    // throttle travel for opening, 0..254; 13-14, 16-bit LE
  std::string SpeedUserDefined = "25";  // user speed, 25..180 km/h; 15-16, km/h x 1000 div 36
  std::string ThrottleShftCorr = "0";   // user throttle correction, -50..+50 % in steps of 5;
                                        // 17-18, signed 16-bit LE
  bool AproxOnOff = false;              // phase approximation on; 19, FF on, 00 off
  std::string ICPBaseSet = "10";        // measurement base, 1..50 intervals of 10 ms; 20, BCD
  std::string SS = "6,00";              // speed-sensor pulses per metre, 1,00..50,00 with the
                                        // locale's separator; 21 whole part, 22 hundredths, BCD
};

// A spin edit's value as it reads: the integer conversion of its text, or the
// minimum when the text does not convert. Not clamped.
int SpinValue(const std::string& text, const SpinRange& range);

// Writes offsets 10..22 of `buffer` from the controls, in offset order.
// A value beyond its field, which the controls hold only while being edited,
// stores the low 16 bits of its two's complement in a 16-bit field and the
// last two decimal digits of its magnitude in a BCD byte; an edSS fraction
// that rounds to 100 hundredths (6,999) carries into the integer part (07 00).
void EncodeBlock(const ParamControls& controls, char separator, std::uint8_t* buffer);

// The eight settings in offset order: the table, the two throttle ranges, the
// speed, the correction, the phase flag, the measurement base, the pulses.
inline constexpr std::size_t kSettingCount = 8;

// EncodeBlock's step for one setting (0..7, offset order): its bytes only.
void EncodeSetting(std::size_t setting, const ParamControls& controls, char separator, std::uint8_t* buffer);

// EncodeBlock into the image's buffer, and the block joins the range the next
// save writes (IncludeInSave, hexfile/bufferexchange.h) when the image record
// starts above it: what every change of a setting does, in the window and in
// the CLI.
void WriteBlock(const ParamControls& controls, char separator, EditBuffer& image);

// EncodeSetting into the image's buffer, joining the save as WriteBlock
// does: a change of one setting writes that setting's bytes only, so that a
// field the image could not fill (DecodeSettings) keeps the image's bytes.
void WriteSetting(std::size_t setting, const ParamControls& controls, char separator, EditBuffer& image);

// Offsets 10..22 as upper-case hexadecimal pairs separated by blanks
// ("01 32 00 4B ...").
std::string BlockText(const std::uint8_t* buffer);

// Fills `controls` from offsets 10..22 in offset order. Raises EConvertError
// "'XX' is not a valid integer value" at the first of offsets 20..22 that is
// not packed BCD; fields before it already hold their new contents, later
// ones keep what they had.
void DecodeBlock(const std::uint8_t* buffer, char separator, ParamControls& controls);

// Fills every field whose bytes can be read, as DecodeBlock does but
// without stopping at a byte that is not packed BCD, and without bringing
// the measurement base into its range: the fields show the block's own
// values. Returns, by setting (offset order), whether its field was filled;
// only the measurement base and the pulses can fail, and they keep their
// contents.
std::array<bool, kSettingCount> DecodeSettings(const std::uint8_t* buffer, char separator, ParamControls& controls);

// The whole number of hundredths in a text that passes IsFloatStr, computed
// exactly from its decimal digits and truncated toward zero (1,057 -> 105),
// saturated at +-2147483647. Raises EConvertError for any other text.
long long HundredthsFromText(const std::string& text, char separator);

// udSS's value as edSS's text: value / 100 with two decimals (600 -> "6,00").
std::string HundredthsToText(int hundredths, char separator);
