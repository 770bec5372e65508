// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator of the system locale, without Qt, for the window and
// the command-line tool alike: the same answer as the first character of
// QLocale::system().decimalPoint() (',' or '.'), so that the tool reads a
// defaults.txt written by the window the same way. tests/params/localeseparator_test.cpp holds it against Qt's
// own locale data for every locale Qt knows.
#pragma once

#include <string_view>

// For a locale name as the environment gives it: "ru_RU.UTF-8",
// "de_CH@euro", "sr_Latn_RS", "C". Unknown names give '.'.
char DecimalSeparatorForLocale(std::string_view name);

// The locale name Qt reads for numbers: LC_ALL, else LC_NUMERIC, else LANG.
char SystemDecimalSeparator();
