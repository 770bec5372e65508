// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/settingcoding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "params/conversions.h"
#include "params/paramblock.h"

namespace {

// The result is 64 bits wide so that EncodeSetting can multiply a speed by 1000 without overflow.
std::int64_t IntOrZero(const std::string& text) {
  std::int32_t value = 0;
  return TryStrToInt(text, value) ? value : 0;
}

// A value beyond 16 bits (only while the user is still typing) keeps the low
// 16 bits of its two's complement; in range this is v mod 256, v div 256.
void Put16(std::uint8_t* buffer, std::size_t offset, std::int64_t v) {
  // The unsigned conversion makes a negative value its two's complement, and the low byte goes
  // first: -300 is FED4 in its low 16 bits, stored as D4 FE.
  const auto bits = static_cast<std::uint64_t>(v);
  buffer[offset] = static_cast<std::uint8_t>(bits & 0xFF);
  buffer[offset + 1] = static_cast<std::uint8_t>((bits >> 8) & 0xFF);
}

// The reverse of Put16, without a sign: 2C 01 gives 44 + 256 = 300. StoredValue applies the sign
// where the coding has one.
unsigned Get16(const std::uint8_t* buffer, std::size_t offset) { return buffer[offset] + 256u * buffer[offset + 1]; }

// Packed BCD of the last two decimal digits of a magnitude.
std::uint8_t ToBCD(std::uint64_t magnitude) {
  // 47 becomes the byte 47 hexadecimal, and 123 becomes 23, its hundreds dropped.
  const auto d = static_cast<unsigned>(magnitude % 100);
  return static_cast<std::uint8_t>((d / 10) << 4 | (d % 10));
}

std::string TwoHexDigits(std::uint8_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 0xF]};
}

// Both halves must be decimal digits: 59 passes, 5A does not.
bool IsBCD(std::uint8_t byte) { return (byte >> 4) <= 9 && (byte & 0xF) <= 9; }

// Does not check its byte: 5A would give 5 x 10 + 10 = 60, so StoredValue pairs it with IsBCD.
int FromBCD(std::uint8_t byte) { return (byte >> 4) * 10 + (byte & 0xF); }

// r x 36 / 1000 to the nearest, halves to even, in integers.
int ShownSpeed(unsigned r) {
  // EncodeSetting stores 80 km/h as 2222, the fraction cut off. Here 2222 x 36 = 79992, which is
  // 79 with a rest of 992, and rounding brings back 80. The largest 16-bit value gives 2359260,
  // well within unsigned.
  const unsigned scaled = r * 36u;
  unsigned speed = scaled / 1000;
  const unsigned rest = scaled % 1000;
  // An exact half goes to the even neighbour: 125 scales to 4500 and shows 4, 375 scales to 13500
  // and shows 14.
  if (rest > 500 || (rest == 500 && speed % 2 == 1)) ++speed;
  return static_cast<int>(speed);
}

// Because floor goes down for negative numbers too, the rest is never negative and one rule serves
// both signs: -2.5 has floor -3 and rest 0.5, and as -3 is odd the result is -2.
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
  // Text that is not a number stores 00 00 rather than raising, as it may be half typed.
  if (!TryStrToFloat(text, separator, x)) {
    first = 0;
    last = 0;
    return;
  }
  // Both parts take the sign of x, and it is dropped only when the bytes are written: -1,5 splits
  // into -1 and -50 and is stored as 01 50.
  double units = std::trunc(x);
  double hundredths = RoundHalfEven((x - units) * 100.0);
  // A fraction such as ,999 rounds to a whole 100 hundredths: carry it.
  if (std::fabs(hundredths) == 100.0) {
    // Without the carry ToBCD would keep only the 00 of 100, and 6,999 would be stored as 6,00.
    // The step follows the sign, so a negative number moves away from zero as well.
    units += hundredths > 0 ? 1.0 : -1.0;
    hundredths = 0.0;
  }
  // Reduced below 100 while still a double: converting a double too large for 64 bits would be
  // undefined, and ToBCD keeps only the last two digits anyway.
  first = ToBCD(static_cast<std::uint64_t>(std::fmod(std::fabs(units), 100.0)));
  last = ToBCD(static_cast<std::uint64_t>(std::fabs(hundredths)));
}

// Text that does not convert counts as outside the range.
bool IntIn(const std::string& line, const SpinRange& range) {
  std::int32_t value = 0;
  return TryStrToInt(line, value) && value >= range.Min && value <= range.Max;
}

// The flag's words as the CLI takes them, "on" first.
constexpr const char* kFlagWords[] = {"on", "off", "1", "0"};

// "0, 1, 2, Комфорт, Норма or Динамика": the indices, then the names.
std::string TableAccepts() {
  std::string text;
  for (std::size_t i = 0; i < kTableNames.size(); ++i) text += std::to_string(i) + ", ";
  // The index loop has already left a comma and a blank, so the first name needs nothing before
  // it.
  for (std::size_t i = 0; i < kTableNames.size(); ++i)
    text += std::string(i == 0 ? "" : i + 1 == kTableNames.size() ? " or " : ", ") + kTableNames[i];
  return text;
}

}  // namespace

// Writes the row's own bytes only. Put16 writes First and the byte after it, so a 16-bit row must
// have Last equal to First + 1. Text that does not convert raises nothing: it is stored as 0, or
// as the row's minimum for a BCD setting.
void EncodeSetting(const SettingRow& row, const ParamControls& controls, char separator, std::uint8_t* buffer) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      // No table (-1) is stored as FF, which ShowStoredValue turns back into -1 as it does any
      // index above the row's maximum.
      buffer[row.First] = static_cast<std::uint8_t>(controls.TableIndex & 0xFF);
      break;
    case SettingCoding::Unsigned16:
    case SettingCoding::Signed16:
      Put16(buffer, row.First, IntOrZero(controls[row]));
      break;
    case SettingCoding::SpeedKmh:
      // Multiplied before dividing: 80 x 1000 / 36 = 2222, while 80 x (1000 / 36) would be 2160
      // and read back as 78.
      Put16(buffer, row.First, IntOrZero(controls[row]) * 1000 / 36);
      break;
    case SettingCoding::Flag:
      // Written as FF, but StoredValue takes any byte other than 0 as on.
      buffer[row.First] = controls.AproxOnOff ? 0xFF : 0x00;
      break;
    case SettingCoding::BCD: {
      // SpinValue does not clamp, so the value may be negative or have more than two digits; the
      // byte has no room for a sign.
      const std::int64_t value = SpinValue(controls[row], row.Range);
      buffer[row.First] = ToBCD(static_cast<std::uint64_t>(std::llabs(value)));
      break;
    }
    case SettingCoding::BCDHundredths:
      PutHundredths(controls[row], separator, buffer[row.First], buffer[row.Last]);
      break;
  }
}

// The result must be tested before `value` is used: for a bad BCD byte `value` is still set, but
// to a meaningless number. Only the two BCD codings can fail.
bool StoredValue(const SettingRow& row, const std::uint8_t* buffer, int& value) {
  const std::uint8_t first = buffer[row.First], last = buffer[row.Last];
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      value = first;
      return true;
    case SettingCoding::Unsigned16:
      value = static_cast<int>(Get16(buffer, row.First));
      return true;
    // D4 FE reads as 65236 - 65536 = -300, while 00 80 stays 32768. The lowest value that comes
    // back negative is therefore -4096, stored as 00 F0.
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
      // The bytes 06 25 give 625, the unit of the row's Range and of HundredthsToText.
      value = FromBCD(first) * 100 + FromBCD(last);
      return IsBCD(first) && IsBCD(last);
  }
  return false;
}

void CheckStoredValue(const SettingRow& row, const std::uint8_t* buffer) {
  int value = 0;
  // Asking StoredValue first keeps the other codings away from the loop below, where an ordinary
  // byte such as 2C would raise. Of the bytes 12 5A, "12" converts and its result is dropped, then
  // "5A" raises.
  if (StoredValue(row, buffer, value)) return;
  // The bytes' two hexadecimal digits read as decimal numbers, so the first
  // byte that is not packed BCD fails with the integer conversion's own error.
  for (std::size_t i = row.First; i <= row.Last; ++i) StrToInt(TwoHexDigits(buffer[i]));
}

void ShowStoredValue(const SettingRow& row, int value, char separator, bool clamp, ParamControls& controls) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      // A stored index comes from an unsigned byte, so only the upper end needs a test.
      controls.TableIndex = value <= row.Range.Max ? value : -1;
      break;
    case SettingCoding::Flag:
      controls.AproxOnOff = value != 0;
      break;
    case SettingCoding::BCD:
      // DecodeBlock clamps and DecodeSettings does not. Clamping alters the control only; the byte
      // in the buffer stays until the setting is encoded again.
      controls[row] = std::to_string(clamp ? std::clamp(value, row.Range.Min, row.Range.Max) : value);
      break;
    case SettingCoding::BCDHundredths:
      // Not brought into the range even when `clamp` is true.
      controls[row] = HundredthsToText(value, separator);
      break;
    case SettingCoding::Unsigned16:
    case SettingCoding::Signed16:
    case SettingCoding::SpeedKmh:
      controls[row] = std::to_string(value);
      break;
  }
}

std::string ValueText(const SettingRow& row, int value, char separator) {
  switch (row.Coding) {
    case SettingCoding::BCDHundredths:
      return HundredthsToText(value, separator);
    default:
      // The table and the flag come out as plain numbers, the form ApplyDefaultLine reads, and not
      // as a name or "on".
      return std::to_string(value);
  }
}

std::string DefaultText(const SettingRow& row, char separator) { return ValueText(row, row.Default, separator); }

// Treats bad lines by coding: the table and BCD settings raise EConvertError on text that is no
// integer, the others take any text. DefaultLineInside tells beforehand whether a line is within
// its range.
void ApplyDefaultLine(const SettingRow& row, const std::string& line, char separator, ParamControls& controls) {
  switch (row.Coding) {
    case SettingCoding::TableIndex: {
      const std::int32_t table = StrToInt(line);
      // An integer outside the range selects no table instead of raising.
      controls.TableIndex = table >= row.Range.Min && table <= row.Range.Max ? table : -1;
      break;
    }
    case SettingCoding::Flag:
      // Anything but exactly "1" turns the flag off, "on" included.
      controls.AproxOnOff = line == "1";
      break;
    case SettingCoding::BCD:
      controls[row] = std::to_string(std::clamp<std::int32_t>(StrToInt(line), row.Range.Min, row.Range.Max));
      break;
    case SettingCoding::BCDHundredths:
      controls[row] = WithSeparator(line, separator);
      break;
    case SettingCoding::Unsigned16:
    case SettingCoding::Signed16:
    case SettingCoding::SpeedKmh:
      // Kept as written, without a check; if it does not convert, EncodeSetting later stores 0.
      controls[row] = line;
      break;
  }
}

bool DefaultLineInside(const SettingRow& row, const std::string& line, char separator) {
  switch (row.Coding) {
    case SettingCoding::Flag:
      return line == "0" || line == "1";
    case SettingCoding::BCDHundredths: {
      // Either separator, as ApplyDefaultLine takes the line.
      const std::string l = WithSeparator(line, separator);
      // Tested first because HundredthsFromText raises on text that is not a number, and this
      // method is to answer false.
      if (!IsFloatStr(l, separator)) return false;
      // Compared as whole hundredths after truncation, so 6,009 counts as 600.
      const long long hundredths = HundredthsFromText(l, separator);
      return hundredths >= row.Range.Min && hundredths <= row.Range.Max;
    }
    default:
      return IntIn(line, row.Range);
  }
}

const char* DefaultLineRange(const SettingRow& row) {
  return row.Coding == SettingCoding::Flag ? "0 or 1" : row.RangeText;
}

std::string ShownText(const SettingRow& row, const ParamControls& controls, char separator) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      return controls.TableIndex < 0 ? std::string("none") : std::to_string(controls.TableIndex);
    case SettingCoding::Flag:
      return controls.AproxOnOff ? "on" : "off";
    case SettingCoding::BCDHundredths: {
      // "." whatever the locale, as scripts read it.
      std::string shown = controls[row];
      // Changes the copy only; the control keeps the locale's separator, which EncodeSetting needs
      // to read it.
      std::replace(shown.begin(), shown.end(), separator, '.');
      return shown;
    }
    default:
      return controls[row];
  }
}

std::string AcceptedText(const SettingRow& row) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      return TableAccepts();
    case SettingCoding::Flag:
      return "on, off, 1 or 0";
    default:
      return row.RangeText;
  }
}

const char* AcceptedNote(const SettingRow& row) {
  return row.Coding == SettingCoding::BCDHundredths ? " (\".\" or \",\")" : "";
}

JsonValue JsonOf(const SettingRow& row, const ParamControls& controls, char separator) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      return controls.TableIndex < 0 ? JsonValue() : JsonValue(controls.TableIndex);
    case SettingCoding::Flag:
      return controls.AproxOnOff;
    case SettingCoding::BCDHundredths:
      // Given as text and not as a number, so the digits stay as the control holds them.
      return ShownText(row, controls, separator);
    default:
      // After DecodeBlock a spin edit's text is the decimal form of its value.
      return StrToInt(controls[row]);
  }
}

// Each value is checked before it is assigned, so a false result leaves the controls as they were.
bool SetTypedValue(const SettingRow& row, std::string_view value, char separator, NumberReader number,
                   ParamControls& controls) {
  switch (row.Coding) {
    case SettingCoding::TableIndex: {
      // Names are tried before numbers and must match in full, letter case included.
      for (int i = 0; i < static_cast<int>(std::size(kTableNames)); ++i) {
        if (value == kTableNames[static_cast<std::size_t>(i)]) {
          controls.TableIndex = i;
          return true;
        }
      }
      std::int64_t v = 0;
      // Only the upper end is tested here; the lower one rests on the reader, called with false
      // for the table and true for the spin edits.
      if (!number(value, false, v) || v > row.Range.Max) return false;
      controls.TableIndex = static_cast<int>(v);
      return true;
    }
    case SettingCoding::Flag:
      // The words must match exactly, so "ON" is refused.
      if (std::find(std::begin(kFlagWords), std::end(kFlagWords), value) == std::end(kFlagWords)) return false;
      controls.AproxOnOff = value == "on" || value == "1";
      return true;
    case SettingCoding::BCDHundredths: {
      // edSS takes "." and "," alike and holds the locale's separator; its
      // range is that of udSS, in hundredths.
      const std::string typed = WithSeparator(value, separator);
      double x = 0.0;
      // Compares the value before any truncation, unlike DefaultLineInside: with a maximum of 600,
      // 6,001 is refused here but passes there as 600.
      if (!TryStrToFloat(typed, separator, x) || x < row.Range.Min / 100.0 || x > row.Range.Max / 100.0) return false;
      // Keeps the digits as typed: "6" stays "6" until the setting is decoded from the buffer
      // again.
      controls[row] = typed;
      return true;
    }
    default: {
      std::int64_t v = 0;
      if (!number(value, true, v) || v < row.Range.Min || v > row.Range.Max) return false;
      // Written anew from the number, so the control holds plain decimal text whatever form the
      // reader accepted.
      controls[row] = std::to_string(v);
      return true;
    }
  }
}

SettingControl ControlOf(const SettingRow& row) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      return SettingControl::List;
    case SettingCoding::Flag:
      return SettingControl::CheckBox;
    case SettingCoding::BCDHundredths:
      return SettingControl::EditWithArrows;
    case SettingCoding::Unsigned16:
    case SettingCoding::Signed16:
    case SettingCoding::SpeedKmh:
    case SettingCoding::BCD:
      return SettingControl::SpinEdit;
  }
  // Reached only by a value that is none of the enumerators; the switch has no default, so a
  // compiler can warn when a new coding is not handled.
  return SettingControl::SpinEdit;
}

// The list holds what SetTypedValue accepts for the table and the flag. It is empty for settings
// that take a number from a range.
std::vector<std::string> OfferedValues(const SettingRow& row) {
  switch (row.Coding) {
    case SettingCoding::TableIndex: {
      std::vector<std::string> values;
      for (int i = row.Range.Min; i <= row.Range.Max; ++i) values.push_back(std::to_string(i));
      values.insert(values.end(), kTableNames.begin(), kTableNames.end());
      return values;
    }
    case SettingCoding::Flag:
      return {std::begin(kFlagWords), std::end(kFlagWords)};
    case SettingCoding::Unsigned16:
    case SettingCoding::Signed16:
    case SettingCoding::SpeedKmh:
    case SettingCoding::BCD:
    case SettingCoding::BCDHundredths:
      return {};
  }
  return {};
}

std::string OldValueText(const SettingRow& row, const ParamControls& controls) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      // -1 must not reach the array and gives an empty text. The methods that set TableIndex here
      // keep it at or below row.Range.Max, which has to stay under the number of names.
      return controls.TableIndex >= 0 ? kTableNames[static_cast<std::size_t>(controls.TableIndex)] : "";
    case SettingCoding::Flag:
      return controls.AproxOnOff ? "включено" : "выключено";
    default:
      return controls[row];
  }
}
