// The parameter block: thirteen bytes at offsets 10 to 22 of the buffer, and
// the two-way conversion between them and the contents of the controls.
//
// ParamControls is a plain value of what the controls hold; the window maps
// its widgets to it and back, the CLI uses it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

struct ParamControls {
  int TableIndex = -1;               // cbCurrentTableSet: 0..2, -1 none selected
  std::string SubThrottleDiap = "0"; // edSubThrottleDiap text
  std::string AddThrottleDiap = "0"; // edAddThrottleDiap text
  std::string SpeedUserDefined = "25";
  std::string ThrottleShftCorr = "0";
  bool AproxOnOff = false;           // cbAproxOnOff ticked
  std::string ICPBaseSet = "10";     // edICPBaseSet text
  std::string SS = "6,00";           // edSS text
};

// A spin edit's value as it reads: the integer conversion of its text, or the
// minimum when the text does not convert. Not clamped.
int SpinValue(const std::string& text, const SpinRange& range);

// Writes offsets 10..22 of `buffer` from the controls, in offset order.
// A value beyond its field, which the controls hold only while being edited,
// stores the low 16 bits of its two's complement in a 16-bit field and the
// last two decimal digits of its magnitude in a BCD byte; an edSS fraction
// that rounds to 100 hundredths (6,999) carries into the integer part (07 00).
void ControlsToData(const ParamControls& controls, char separator, std::uint8_t* buffer);

// Fills `controls` from offsets 10..22 in offset order. Raises EConvertError
// "'XX' is not a valid integer value" at the first of offsets 20..22 that is
// not packed BCD; fields before it already hold their new contents, later
// ones keep what they had.
void DataToControls(const std::uint8_t* buffer, char separator, ParamControls& controls);

// The whole number of hundredths in a text that passes IsFloatStr, computed
// exactly from its decimal digits and truncated toward zero (1,057 -> 105),
// saturated at +-2147483647. Raises EConvertError for any other text.
long long HundredthsFromText(const std::string& text, char separator);

// udSS's value as edSS's text: value / 100 with two decimals (600 -> "6,00").
std::string HundredthsToText(int hundredths, char separator);
