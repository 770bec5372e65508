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

// The separator numbers are written with: that of the locale the first of
// LC_ALL, LC_NUMERIC and LANG names that is set and not empty, as Qt reads
// them; with none set, that of the user's own setting, `userLocale()`, or
// '.' where it gives none (0). `variable` reads a variable as getenv does.
char DecimalSeparatorFrom(const char* (*variable)(const char*), char (*userLocale)());

// The separator of the system's own setting for the user: on Windows the
// user locale's (',' where its decimal separator begins with a comma, else
// '.'), which is all a Windows user has, no variable; elsewhere none (0).
char UserLocaleSeparator();

// DecimalSeparatorFrom the environment and UserLocaleSeparator.
char SystemDecimalSeparator();
