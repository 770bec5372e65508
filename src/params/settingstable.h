// SPDX-License-Identifier: GPL-3.0-or-later
// The eight settings of the parameter block, one row each in offset order:
// the key cruiseconf-cli names it by, the caption the window shows it under,
// its bytes, the range its control allows and how that range reads, and how
// its value is coded in the bytes. The codec, the range check, the CLI's
// keys, the defaults.txt lines and the window's captions, range labels and
// descriptions all come from here:
//
//   for (const SettingRow& row : kSettings) std::printf("%s %zu..%zu\n", row.Key, row.First, row.Last);
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A control's range (minimum, maximum, increment).
struct SpinRange {
  int Min, Max, Increment;
};

// How a setting's value sits in its bytes.
enum class SettingCoding {
  TableIndex,     // one byte, the index of kTableNames (ParamControls::TableIndex)
  Unsigned16,     // 16-bit little endian
  Signed16,       // 16-bit little endian, negative when the top hexadecimal digit is F
  SpeedKmh,       // 16-bit little endian of km/h x 1000 div 36, shown rounded halves to even
  Flag,           // one byte, FF on and 00 off; any other byte reads as on (ParamControls::AproxOnOff)
  BCD,            // one byte of packed BCD, clamped into the range when shown
  BCDHundredths,  // packed BCD whole part at First, hundredths at Last; the range in hundredths
};

struct SettingRow {
  const char* Key;          // cruiseconf-cli's name of the setting
  const char* Caption;      // the caption label's text, without a trailing blank
  bool CaptionPadded;       // the caption label ends in a blank
  std::size_t First, Last;  // its bytes in the buffer
  SpinRange Range;          // what its control allows
  const char* RangeText;    // the range as the range label and the range check show it; nullptr: none
  SettingCoding Coding;
  const char* Initial;  // its control's text before anything is read into it; nullptr: a control without
                        // text (the table and the flag)
  int Default;          // the built-in defaults.txt value (hundredths for BCDHundredths)
};

namespace settings_detail {
inline constexpr SpinRange kThrottleTravel{0, 254, 1};
inline constexpr const char* kThrottleTravelText = "0..254";
}  // namespace settings_detail

// The settings in offset order, which is also the order of the defaults.txt
// lines and of the CLI's keys.
// clang-format off
inline constexpr SettingRow kSettings[] = {
    {"table", "Текущая таблица управления", false, 10, 10,
     {0, 2, 1}, "0..2", SettingCoding::TableIndex, nullptr, 1},
    {"close_range", "Диапазон хода дросселя на закрытие", false, 11, 12,
     settings_detail::kThrottleTravel, settings_detail::kThrottleTravelText, SettingCoding::Unsigned16,
     "0", 50},
    {"open_range", "Диапазон хода дросселя на открытие", false, 13, 14,
     settings_detail::kThrottleTravel, settings_detail::kThrottleTravelText, SettingCoding::Unsigned16,
     "0", 75},
    {"speed_kmh", "Скорость пользователя, км/ч", false, 15, 16,
     {25, 180, 1}, "25..180", SettingCoding::SpeedKmh, "25", 60},
    {"throttle_correction", "Пользовательская коррекция хода дросселя, %", false, 17, 18,
     {-50, 50, 5}, "-50..+50", SettingCoding::Signed16, "0", 0},
    {"phase_approximation", "Значение флага фазовой аппроксимации", false, 19, 19,
     {0, 1, 1}, nullptr, SettingCoding::Flag, nullptr, 1},
    {"measurement_base", "Множитель базы замера в 10 мс интервалах", false, 20, 20,
     {1, 50, 1}, "1..50", SettingCoding::BCD, "10", 10},
    {"pulses_per_metre", "Количество импульсов на метр датчика скорости", true, 21, 22,
     {100, 5000, 1}, "1,00..50,00", SettingCoding::BCDHundredths, "6,00", 600},
};
// clang-format on
inline constexpr std::size_t kSettingCount = std::size(kSettings);

// A row's place in kSettings.
constexpr std::size_t SettingIndex(const SettingRow& row) { return static_cast<std::size_t>(&row - kSettings); }

// The row of a key, for code that handles one setting on its own; a key
// that names no row does not compile.
consteval const SettingRow& SettingOf(std::string_view key) {
  for (const SettingRow& row : kSettings) {
    if (std::string_view(row.Key) == key) return row;
  }
  throw "no setting has this key";
}

inline constexpr const SettingRow& kTableSetting = SettingOf("table");
inline constexpr const SettingRow& kCloseRangeSetting = SettingOf("close_range");
inline constexpr const SettingRow& kPulsesSetting = SettingOf("pulses_per_metre");

// The entries of cbCurrentTableSet, by TableIndex.
inline constexpr std::array<const char*, 3> kTableNames = {"Комфорт", "Норма", "Динамика"};
static_assert(kTableNames.size() == static_cast<std::size_t>(kTableSetting.Range.Max) + 1);

// The caption label's text: the caption, and the blank of a padded one.
std::string CaptionLabelText(const SettingRow& row);

// A range text as spoken and as the range messages write it: "0..254" ->
// "от 0 до 254". A text without ".." comes back as it is.
std::string SpokenRange(const std::string& rangeText);
