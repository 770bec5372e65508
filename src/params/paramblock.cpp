// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/paramblock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hexfile/bufferexchange.h"
#include "hexfile/hexpairs.h"
#include "params/conversions.h"

namespace {

std::int64_t IntOrZero(const std::string& text) {
  std::int32_t value = 0;
  return TryStrToInt(text, value) ? value : 0;
}

// A value beyond 16 bits (only while the user is still typing) keeps the low
// 16 bits of its two's complement; in range this is v mod 256, v div 256.
void Put16(std::uint8_t* buffer, std::size_t offset, std::int64_t v) {
  const auto bits = static_cast<std::uint64_t>(v);
  buffer[offset] = static_cast<std::uint8_t>(bits & 0xFF);
  buffer[offset + 1] = static_cast<std::uint8_t>((bits >> 8) & 0xFF);
}

unsigned Get16(const std::uint8_t* buffer, std::size_t offset) { return buffer[offset] + 256u * buffer[offset + 1]; }

// Packed BCD of the last two decimal digits of a magnitude.
std::uint8_t ToBCD(std::uint64_t magnitude) {
  const auto d = static_cast<unsigned>(magnitude % 100);
  return static_cast<std::uint8_t>((d / 10) << 4 | (d % 10));
}

std::string TwoHexDigits(std::uint8_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 0xF]};
}

bool IsBCD(std::uint8_t byte) { return (byte >> 4) <= 9 && (byte & 0xF) <= 9; }

int FromBCD(std::uint8_t byte) { return (byte >> 4) * 10 + (byte & 0xF); }

// Reads the setting's bytes' two hexadecimal digits as decimal numbers, so
// the first byte that is not packed BCD fails with the integer conversion's
// own error ("'FF' is not a valid integer value").
void RaiseNotBCD(const SettingRow& row, const std::uint8_t* buffer) {
  for (std::size_t i = row.First; i <= row.Last; ++i) StrToInt(TwoHexDigits(buffer[i]));
}

// r x 36 / 1000 to the nearest, halves to even, in integers.
int ShownSpeed(unsigned r) {
  const unsigned scaled = r * 36u;
  unsigned speed = scaled / 1000;
  const unsigned rest = scaled % 1000;
  if (rest > 500 || (rest == 500 && speed % 2 == 1)) ++speed;
  return static_cast<int>(speed);
}

double RoundHalfEven(double y) {
  const double down = std::floor(y);
  const double rest = y - down;
  if (rest > 0.5) return down + 1;
  if (rest < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

// A whole part and hundredths in BCD, at `first` and `last`.
void PutHundredths(const std::string& text, char separator, std::uint8_t& first, std::uint8_t& last) {
  double x = 0.0;
  if (!TryStrToFloat(text, separator, x)) {
    first = 0;
    last = 0;
    return;
  }
  double units = std::trunc(x);
  double hundredths = RoundHalfEven((x - units) * 100.0);
  // A fraction such as ,999 rounds to a whole 100 hundredths: carry it.
  if (std::fabs(hundredths) == 100.0) {
    units += hundredths > 0 ? 1.0 : -1.0;
    hundredths = 0.0;
  }
  first = ToBCD(static_cast<std::uint64_t>(std::fmod(std::fabs(units), 100.0)));
  last = ToBCD(static_cast<std::uint64_t>(std::fabs(hundredths)));
}

}  // namespace

int SpinValue(const std::string& text, const SpinRange& range) {
  std::int32_t value = 0;
  return TryStrToInt(text, value) ? value : range.Min;
}

void EncodeSetting(const SettingRow& row, const ParamControls& controls, char separator, std::uint8_t* buffer) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      buffer[row.First] = static_cast<std::uint8_t>(controls.TableIndex & 0xFF);
      break;
    case SettingCoding::Unsigned16:
    case SettingCoding::Signed16:
      Put16(buffer, row.First, IntOrZero(controls.*row.Text));
      break;
    case SettingCoding::SpeedKmh:
      Put16(buffer, row.First, IntOrZero(controls.*row.Text) * 1000 / 36);
      break;
    case SettingCoding::Flag:
      buffer[row.First] = controls.AproxOnOff ? 0xFF : 0x00;
      break;
    case SettingCoding::BCD: {
      const std::int64_t value = SpinValue(controls.*row.Text, row.Range);
      buffer[row.First] = ToBCD(static_cast<std::uint64_t>(std::llabs(value)));
      break;
    }
    case SettingCoding::BCDHundredths:
      PutHundredths(controls.*row.Text, separator, buffer[row.First], buffer[row.Last]);
      break;
  }
}

void EncodeBlock(const ParamControls& controls, char separator, std::uint8_t* buffer) {
  for (const SettingRow& row : kSettings) EncodeSetting(row, controls, separator, buffer);
}

void WriteBlock(const ParamControls& controls, char separator, EditBuffer& image) {
  EncodeBlock(controls, separator, image.Buffer.get());
  if (image.HexImage) IncludeInSave(*image.HexImage, kBlockFirst);
}

void WriteSetting(const SettingRow& row, const ParamControls& controls, char separator, EditBuffer& image) {
  EncodeSetting(row, controls, separator, image.Buffer.get());
  if (image.HexImage) IncludeInSave(*image.HexImage, kBlockFirst);
}

std::string BlockText(const std::uint8_t* buffer) { return HexPairsText(buffer + kBlockFirst, kBlockSize); }

bool StoredValue(const SettingRow& row, const std::uint8_t* buffer, int& value) {
  const std::uint8_t first = buffer[row.First], last = buffer[row.Last];
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      value = first;
      return true;
    case SettingCoding::Unsigned16:
      value = static_cast<int>(Get16(buffer, row.First));
      return true;
    case SettingCoding::Signed16:
      // Negative only when the top hexadecimal digit is F, not the top bit.
      value = static_cast<int>(Get16(buffer, row.First)) - (last >= 0xF0 ? 65536 : 0);
      return true;
    case SettingCoding::SpeedKmh:
      value = ShownSpeed(Get16(buffer, row.First));
      return true;
    case SettingCoding::Flag:
      value = first != 0 ? 1 : 0;
      return true;
    case SettingCoding::BCD:
      value = FromBCD(first);
      return IsBCD(first);
    case SettingCoding::BCDHundredths:
      value = FromBCD(first) * 100 + FromBCD(last);
      return IsBCD(first) && IsBCD(last);
  }
  return false;
}

namespace {

// One field from a value StoredValue read; the measurement base brought
// into its range when `clampBase`, as DecodeBlock shows it.
void ShowValue(const SettingRow& row, int value, char separator, bool clampBase, ParamControls& controls) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      controls.TableIndex = value <= row.Range.Max ? value : -1;
      break;
    case SettingCoding::Flag:
      controls.AproxOnOff = value != 0;
      break;
    case SettingCoding::BCD:
      controls.*row.Text = std::to_string(clampBase ? std::clamp(value, row.Range.Min, row.Range.Max) : value);
      break;
    case SettingCoding::BCDHundredths:
      controls.*row.Text = HundredthsToText(value, separator);
      break;
    default:
      controls.*row.Text = std::to_string(value);
      break;
  }
}

}  // namespace

void CheckStoredValue(const SettingRow& row, const std::uint8_t* buffer) {
  int value = 0;
  if (!StoredValue(row, buffer, value)) RaiseNotBCD(row, buffer);
}

void DecodeBlock(const std::uint8_t* buffer, char separator, ParamControls& controls) {
  for (const SettingRow& row : kSettings) {
    int value = 0;
    if (!StoredValue(row, buffer, value)) RaiseNotBCD(row, buffer);
    ShowValue(row, value, separator, true, controls);
  }
}

std::array<bool, kSettingCount> DecodeSettings(const std::uint8_t* buffer, char separator, ParamControls& controls) {
  std::array<bool, kSettingCount> filled{};
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    int value = 0;
    filled[k] = StoredValue(kSettings[k], buffer, value);
    if (filled[k]) ShowValue(kSettings[k], value, separator, false, controls);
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
  const long long kept = std::min<long long>(static_cast<long long>(count), static_cast<long long>(count) + shift);
  long long result = 0;
  for (long long k = 0; k < kept && result <= kLimit; ++k)
    result = result * 10 + (digitAt(static_cast<std::size_t>(k)) - '0');
  for (long long k = 0; k < shift && result != 0 && result <= kLimit; ++k) result *= 10;
  result = std::min(result, kLimit);
  return p.Negative ? -result : result;
}

std::string HundredthsToText(int hundredths, char separator) {
  const long long value = hundredths;
  const long long magnitude = value < 0 ? -value : value;
  const auto cents = static_cast<int>(magnitude % 100);
  std::string text = value < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += separator;
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}
