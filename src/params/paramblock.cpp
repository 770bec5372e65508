// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/paramblock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hexfile/bufferexchange.h"
#include "hexview/hexpairs.h"
#include "params/conversions.h"

namespace {

// Offsets of the fields.
constexpr std::size_t kTable = 10, kSubThrottle = 11, kAddThrottle = 13, kSpeed = 15,
                      kCorrection = 17, kAprox = 19, kICPBase = 20, kSSUnits = 21,
                      kSSHundredths = 22;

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

unsigned Get16(const std::uint8_t* buffer, std::size_t offset) {
  return buffer[offset] + 256u * buffer[offset + 1];
}

// Packed BCD of the last two decimal digits of a magnitude.
std::uint8_t ToBCD(std::uint64_t magnitude) {
  const auto d = static_cast<unsigned>(magnitude % 100);
  return static_cast<std::uint8_t>((d / 10) << 4 | (d % 10));
}

std::string TwoHexDigits(std::uint8_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 0xF]};
}

// The byte's two hexadecimal digits read as a decimal number, so a nibble
// above 9 fails with the integer conversion's own error ("'FF' is ...").
int FromBCD(std::uint8_t byte) { return StrToInt(TwoHexDigits(byte)); }

bool IsBCD(std::uint8_t byte) { return (byte >> 4) <= 9 && (byte & 0xF) <= 9; }
int BCDValue(std::uint8_t byte) { return (byte >> 4) * 10 + (byte & 0xF); }

double RoundHalfEven(double y) {
  const double down = std::floor(y);
  const double rest = y - down;
  if (rest > 0.5) return down + 1;
  if (rest < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

void PutSS(const std::string& text, char separator, std::uint8_t* buffer) {
  double x = 0.0;
  if (!TryStrToFloat(text, separator, x)) {
    buffer[kSSUnits] = 0;
    buffer[kSSHundredths] = 0;
    return;
  }
  double units = std::trunc(x);
  double hundredths = RoundHalfEven((x - units) * 100.0);
  // A fraction such as ,999 rounds to a whole 100 hundredths: carry it.
  if (std::fabs(hundredths) == 100.0) {
    units += hundredths > 0 ? 1.0 : -1.0;
    hundredths = 0.0;
  }
  buffer[kSSUnits] = ToBCD(static_cast<std::uint64_t>(std::fmod(std::fabs(units), 100.0)));
  buffer[kSSHundredths] = ToBCD(static_cast<std::uint64_t>(std::fabs(hundredths)));
}

}  // namespace

int SpinValue(const std::string& text, const SpinRange& range) {
  std::int32_t value = 0;
  return TryStrToInt(text, value) ? value : range.Min;
}

void EncodeSetting(std::size_t setting, const ParamControls& controls, char separator, std::uint8_t* buffer) {
  switch (setting) {
    case 0: buffer[kTable] = static_cast<std::uint8_t>(controls.TableIndex & 0xFF); break;
    case 1: Put16(buffer, kSubThrottle, IntOrZero(controls.SubThrottleDiap)); break;
    case 2: Put16(buffer, kAddThrottle, IntOrZero(controls.AddThrottleDiap)); break;
    case 3: Put16(buffer, kSpeed, IntOrZero(controls.SpeedUserDefined) * 1000 / 36); break;
    case 4: Put16(buffer, kCorrection, IntOrZero(controls.ThrottleShftCorr)); break;
    case 5: buffer[kAprox] = controls.AproxOnOff ? 0xFF : 0x00; break;
    case 6: {
      const std::int64_t base = SpinValue(controls.ICPBaseSet, kICPBaseRange);
      buffer[kICPBase] = ToBCD(static_cast<std::uint64_t>(std::llabs(base)));
      break;
    }
    case 7: PutSS(controls.SS, separator, buffer); break;
    default: break;
  }
}

void EncodeBlock(const ParamControls& controls, char separator, std::uint8_t* buffer) {
  for (std::size_t k = 0; k < kSettingCount; ++k) EncodeSetting(k, controls, separator, buffer);
}

void WriteBlock(const ParamControls& controls, char separator, EditBuffer& image) {
  EncodeBlock(controls, separator, image.Buffer.get());
  if (image.HexImage) IncludeInSave(*image.HexImage, kBlockFirst);
}

void WriteSetting(std::size_t setting, const ParamControls& controls, char separator, EditBuffer& image) {
  EncodeSetting(setting, controls, separator, image.Buffer.get());
  if (image.HexImage) IncludeInSave(*image.HexImage, kBlockFirst);
}

std::string BlockText(const std::uint8_t* buffer) { return HexPairsText(buffer + kBlockFirst, kBlockSize); }

namespace {

// Fields 0..5, which every block fills.
void DecodeFieldsBeforeTheBase(const std::uint8_t* buffer, ParamControls& controls) {
  const std::uint8_t table = buffer[kTable];
  controls.TableIndex = table <= 2 ? table : -1;
  controls.SubThrottleDiap = std::to_string(Get16(buffer, kSubThrottle));
  controls.AddThrottleDiap = std::to_string(Get16(buffer, kAddThrottle));

  // r x 36 / 1000 to the nearest, halves to even, in integers.
  const unsigned scaled = Get16(buffer, kSpeed) * 36u;
  unsigned speed = scaled / 1000;
  const unsigned rest = scaled % 1000;
  if (rest > 500 || (rest == 500 && speed % 2 == 1)) ++speed;
  controls.SpeedUserDefined = std::to_string(speed);

  // Negative only when the top hexadecimal digit is F, not the top bit.
  const int correction = static_cast<int>(Get16(buffer, kCorrection));
  controls.ThrottleShftCorr =
      std::to_string(buffer[kCorrection + 1] >= 0xF0 ? correction - 65536 : correction);
  controls.AproxOnOff = buffer[kAprox] != 0;
}

}  // namespace

void DecodeBlock(const std::uint8_t* buffer, char separator, ParamControls& controls) {
  DecodeFieldsBeforeTheBase(buffer, controls);
  controls.ICPBaseSet =
      std::to_string(std::clamp(FromBCD(buffer[kICPBase]), kICPBaseRange.Min, kICPBaseRange.Max));

  const int units = FromBCD(buffer[kSSUnits]);
  FromBCD(buffer[kSSHundredths]);
  controls.SS = std::to_string(units) + separator + TwoHexDigits(buffer[kSSHundredths]);
}

std::array<bool, kSettingCount> DecodeSettings(const std::uint8_t* buffer, char separator, ParamControls& controls) {
  DecodeFieldsBeforeTheBase(buffer, controls);
  std::array<bool, kSettingCount> filled{};
  filled.fill(true);
  filled[6] = IsBCD(buffer[kICPBase]);
  if (filled[6]) controls.ICPBaseSet = std::to_string(BCDValue(buffer[kICPBase]));
  filled[7] = IsBCD(buffer[kSSUnits]) && IsBCD(buffer[kSSHundredths]);
  if (filled[7]) controls.SS = std::to_string(BCDValue(buffer[kSSUnits])) + separator + TwoHexDigits(buffer[kSSHundredths]);
  return filled;
}

long long HundredthsFromText(const std::string& text, char separator) {
  DecimalParts p;
  if (!ParseDecimal(text, separator, p))
    throw EConvertError("'" + text + "' is not a valid floating point value");

  constexpr long long kLimit = 2147483647;
  const std::string_view whole = p.IntDigits;
  const std::string_view frac = p.FracDigits;
  const std::size_t count = whole.size() + frac.size();
  auto digitAt = [&](std::size_t k) { return k < whole.size() ? whole[k] : frac[k - whole.size()]; };

  // value x 100 = digits x 10^shift; a negative shift drops that many digits.
  const long long shift = p.Exponent + 2 - static_cast<long long>(frac.size());
  const long long kept = std::min<long long>(static_cast<long long>(count),
                                             static_cast<long long>(count) + shift);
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
