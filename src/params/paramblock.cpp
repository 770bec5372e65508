// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/paramblock.h"

#include <algorithm>

#include "hexfile/bufferexchange.h"
#include "hexfile/hexpairs.h"
#include "params/conversions.h"

// The fallback is the range's minimum, unlike the 0 that EncodeSetting stores for the 16-bit
// settings when their text does not convert.
int SpinValue(const std::string& text, const SpinRange& range) {
  std::int32_t value = 0;
  return TryStrToInt(text, value) ? value : range.Min;
}

void EncodeBlock(const ParamControls& controls, char separator, std::uint8_t* buffer) {
  for (const SettingRow& row : kSettings) EncodeSetting(row, controls, separator, buffer);
}

void WriteBlock(const ParamControls& controls, char separator, EditBuffer& image) {
  EncodeBlock(controls, separator, image.Buffer.get());
  // Without a hex image only the buffer changes, as there is no save range to extend.
  if (image.HexImage) IncludeInSave(*image.HexImage, kBlockFirst);
}

void WriteSetting(const SettingRow& row, const ParamControls& controls, char separator, EditBuffer& image) {
  EncodeSetting(row, controls, separator, image.Buffer.get());
  // The offset passed is the start of the block, not row.First, whichever setting changed.
  if (image.HexImage) IncludeInSave(*image.HexImage, kBlockFirst);
}

std::string BlockText(const std::uint8_t* buffer) { return HexPairsText(buffer + kBlockFirst, kBlockSize); }

void DecodeBlock(const std::uint8_t* buffer, char separator, ParamControls& controls) {
  for (const SettingRow& row : kSettings) {
    int value = 0;
    // StoredValue fails only on bytes that are not packed BCD, and CheckStoredValue raises on just
    // those, so ShowStoredValue below gets readable values only.
    if (!StoredValue(row, buffer, value)) CheckStoredValue(row, buffer);
    ShowStoredValue(row, value, separator, true, controls);
  }
}

std::array<bool, kSettingCount> DecodeSettings(const std::uint8_t* buffer, char separator, ParamControls& controls) {
  std::array<bool, kSettingCount> filled{};
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    int value = 0;
    filled[k] = StoredValue(kSettings[k], buffer, value);
    // With clamp false the control may receive a value outside its row's range.
    if (filled[k]) ShowStoredValue(kSettings[k], value, separator, false, controls);
  }
  return filled;
}

long long HundredthsFromText(const std::string& text, char separator) {
  DecimalParts p;
  if (!ParseDecimal(text, separator, p)) throw EConvertError(NotValidText(text, "floating point"));

  constexpr long long kLimit = 2147483647;
  const std::string_view whole = p.IntDigits;
  const std::string_view frac = p.FracDigits;
  const std::size_t count = whole.size() + frac.size();
  auto digitAt = [&](std::size_t k) { return k < whole.size() ? whole[k] : frac[k - whole.size()]; };

  // value x 100 = digits x 10^shift; a negative shift drops that many digits.
  const long long shift = p.Exponent + 2 - static_cast<long long>(frac.size());
  // For 1,057 the digits are 1057 and shift is 0 + 2 - 3 = -1, so three of the four are kept: 105.
  // For 6 the shift is 2, and 6 grows to 600. A strongly negative exponent makes `kept` negative,
  // the loop does not run and the result is 0.
  const long long kept = std::min<long long>(static_cast<long long>(count), static_cast<long long>(count) + shift);
  long long result = 0;
  // Stopping once the limit is passed keeps the next multiplication by ten within long long,
  // however many digits the text has.
  for (long long k = 0; k < kept && result <= kLimit; ++k)
    result = result * 10 + (digitAt(static_cast<std::size_t>(k)) - '0');
  // The test for 0 ends the loop at once for a zero with a huge exponent.
  for (long long k = 0; k < shift && result != 0 && result <= kLimit; ++k) result *= 10;
  result = std::min(result, kLimit);
  return p.Negative ? -result : result;
}

std::string HundredthsToText(int hundredths, char separator) {
  // Widened first, so that the lowest int can be negated.
  const long long value = hundredths;
  const long long magnitude = value < 0 ? -value : value;
  const auto cents = static_cast<int>(magnitude % 100);
  // The sign is written apart, since the whole part may be zero: -5 gives "-0,05", where -5 / 100
  // alone would lose the minus.
  std::string text = value < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += separator;
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}
