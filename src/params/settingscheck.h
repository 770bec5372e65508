// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of the parameter block one by one: which bytes each occupies,
// the caption it is shown under, and whether the block's value lies in the
// range the window's control allows. A write asks before it puts a value
// outside those ranges into a file:
//
//   std::vector<std::string> lines = OutOfRangeSettings(buffer, separator);
//   const bool ask = !lines.empty();  // before the write, listing the lines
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

// One line for each setting whose value, decoded from the block as the
// controls would show it, lies outside its control's range:
// "<caption>: <value> (допустимо <range>)", or "<caption>: байты XX XX" for
// bytes that are not packed BCD. The phase flag takes any byte. Decimals use
// `separator`; the range texts are the range labels'.
std::vector<std::string> OutOfRangeSettings(const std::uint8_t* buffer, char separator);
