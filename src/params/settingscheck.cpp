// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/settingscheck.h"

#include "params/paramblock.h"

namespace {

unsigned Get16(const std::uint8_t* buffer, std::size_t offset) { return buffer[offset] + 256u * buffer[offset + 1]; }

bool IsBCD(std::uint8_t byte) { return (byte >> 4) <= 9 && (byte & 0xF) <= 9; }

int FromBCD(std::uint8_t byte) { return (byte >> 4) * 10 + (byte & 0xF); }

std::string HexBytes(const std::uint8_t* buffer, const SettingField& field) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = field.First; i <= field.Last; ++i) {
    if (!text.empty()) text += ' ';
    text += kHex[buffer[i] >> 4];
    text += kHex[buffer[i] & 0xF];
  }
  return text;
}

// The speed the control shows: r x 36 / 1000 to the nearest, halves to even.
int ShownSpeed(unsigned r) {
  const unsigned scaled = r * 36u;
  unsigned speed = scaled / 1000;
  const unsigned rest = scaled % 1000;
  if (rest > 500 || (rest == 500 && speed % 2 == 1)) ++speed;
  return static_cast<int>(speed);
}

// Negative only when the top hexadecimal digit is F, as the control reads it.
int ShownCorrection(const std::uint8_t* buffer, std::size_t offset) {
  const int r = static_cast<int>(Get16(buffer, offset));
  return buffer[offset + 1] >= 0xF0 ? r - 65536 : r;
}

}  // namespace

std::vector<SettingProblem> SettingProblems(const std::uint8_t* buffer, char separator) {
  std::vector<SettingProblem> problems;
  auto outside = [&](std::size_t k, const std::string& value, const char* range) {
    problems.push_back({k, true, value, range, HexBytes(buffer, kSettingFields[k])});
  };
  auto undecodable = [&](std::size_t k) { problems.push_back({k, false, {}, {}, HexBytes(buffer, kSettingFields[k])}); };
  auto integer = [&](std::size_t k, int value, const SpinRange& range, const char* text) {
    if (value < range.Min || value > range.Max) outside(k, std::to_string(value), text);
  };

  const SettingField* f = kSettingFields;
  if (buffer[f[0].First] > 2) outside(0, std::to_string(buffer[f[0].First]), "0..2");
  integer(1, static_cast<int>(Get16(buffer, f[1].First)), kSubThrottleRange, "0..254");
  integer(2, static_cast<int>(Get16(buffer, f[2].First)), kAddThrottleRange, "0..254");
  integer(3, ShownSpeed(Get16(buffer, f[3].First)), kSpeedRange, "25..180");
  integer(4, ShownCorrection(buffer, f[4].First), kCorrectionRange, "-50..+50");
  // f[5], the phase flag: every byte reads as ticked or not.
  const std::uint8_t base = buffer[f[6].First];
  if (!IsBCD(base))
    undecodable(6);
  else
    integer(6, FromBCD(base), kICPBaseRange, "1..50");
  const std::uint8_t units = buffer[f[7].First], hundredths = buffer[f[7].Last];
  if (!IsBCD(units) || !IsBCD(hundredths)) {
    undecodable(7);
  } else {
    const int value = FromBCD(units) * 100 + FromBCD(hundredths);
    if (value < kSSArrowRange.Min || value > kSSArrowRange.Max)
      outside(7, HundredthsToText(value, separator), "1,00..50,00");
  }
  return problems;
}

std::vector<std::string> OutOfRangeSettings(const std::uint8_t* buffer, char separator, std::uint32_t first,
                                            std::uint32_t last) {
  std::vector<std::string> lines;
  for (const SettingProblem& p : SettingProblems(buffer, separator)) {
    const SettingField& field = kSettingFields[p.Setting];
    // A setting none of whose bytes the write puts into the file.
    if (field.Last < first || field.First > last) continue;
    if (p.Coded)
      lines.push_back(std::string(field.Caption) + ": " + p.Value + " (допустимо " + p.Range + ")");
    else
      lines.push_back(std::string(field.Caption) + ": байты " + p.Bytes);
  }
  return lines;
}
