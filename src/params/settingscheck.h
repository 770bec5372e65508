// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of the parameter block one by one: which bytes each occupies,
// the caption it is shown under, and whether the block's value lies in the
// range the window's control allows. A write asks before it puts a value
// outside those ranges into a file:
//
//   std::vector<std::string> lines = OutOfRangeSettings(buffer, separator, first, last);
//   if (!lines.empty()) ask, listing the lines
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SettingField {
  const char* Caption;      // the caption label's text, without a trailing blank
  std::size_t First, Last;  // its bytes in the buffer
};

// The eight labelled settings in offset order (the captions Label1..Label8).
inline constexpr SettingField kSettingFields[] = {
    {"Текущая таблица управления", 10, 10},
    {"Диапазон хода дросселя на закрытие", 11, 12},
    {"Диапазон хода дросселя на открытие", 13, 14},
    {"Скорость пользователя, км/ч", 15, 16},
    {"Пользовательская коррекция хода дросселя, %", 17, 18},
    {"Значение флага фазовой аппроксимации", 19, 19},
    {"Множитель базы замера в 10 мс интервалах", 20, 20},
    {"Количество импульсов на метр датчика скорости", 21, 22},
};

// A setting whose value, decoded from the block as the controls would show
// it, lies outside its control's range, or whose bytes are not packed BCD.
// The phase flag takes any byte.
struct SettingProblem {
  std::size_t Setting;  // index into kSettingFields
  bool Coded;           // false: a byte is not packed BCD, and the field cannot show it
  std::string Value;    // with Coded: the value as the control shows it, decimals with the separator
  const char* Range;    // with Coded: the range label's text
  std::string Bytes;    // its bytes, "XX XX"
};
std::vector<SettingProblem> SettingProblems(const std::uint8_t* buffer, char separator);

// One line for each problem of a setting with a byte in first..last, the
// bytes a write puts into the file: "<caption>: <value> (допустимо
// <range>)", or "<caption>: байты XX XX" for bytes that are not packed BCD.
std::vector<std::string> OutOfRangeSettings(const std::uint8_t* buffer, char separator, std::uint32_t first,
                                            std::uint32_t last);
