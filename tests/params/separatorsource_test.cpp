// SPDX-License-Identifier: GPL-3.0-or-later
// Where the decimal separator comes from: a locale variable where one is
// set, else the user's own setting of the system (a Windows user has no
// variable), else '.'. The variables and the setting are given by the test.
#include <gtest/gtest.h>

#include <cstring>

#include "params/localeseparator.h"

namespace {

struct Case {
  const char *all, *numeric, *lang;  // nullptr: unset
  char user;                         // the user locale's separator; 0: the system has none
  char separator;
};

const Case* given = nullptr;

const char* Variable(const char* name) {
  if (std::strcmp(name, "LC_ALL") == 0) return given->all;
  if (std::strcmp(name, "LC_NUMERIC") == 0) return given->numeric;
  if (std::strcmp(name, "LANG") == 0) return given->lang;
  return nullptr;
}

char UserLocale() { return given->user; }

TEST(SeparatorSource, AVariableWinsElseTheUsersLocaleElseAPoint) {
  const Case cases[] = {
      // A Russian Windows: no variable at all.
      {nullptr, nullptr, nullptr, ',', ','},
      {nullptr, nullptr, nullptr, '.', '.'},
      {"", "", "", ',', ','},  // empty is unset
      {nullptr, nullptr, nullptr, 0, '.'},
      // A variable set wins over the user's setting, either way.
      {nullptr, nullptr, "en_US.UTF-8", ',', '.'},
      {nullptr, "ru_RU.UTF-8", nullptr, '.', ','},
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", ',', '.'},
      {"", "", "de_DE.UTF-8", '.', ','},
  };
  for (const Case& c : cases) {
    given = &c;
    EXPECT_EQ(DecimalSeparatorFrom(Variable, UserLocale), c.separator)
        << (c.all ? c.all : "-") << " / " << (c.numeric ? c.numeric : "-") << " / " << (c.lang ? c.lang : "-")
        << " / user " << (c.user ? c.user : '0');
  }
}

}  // namespace
