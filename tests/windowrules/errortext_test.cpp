// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "windowrules/errortext.h"

TEST(StandardErrorText, AppendsFullStopOnlyAfterCharactersAboveIt) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"'FF' is not a valid integer value", "'FF' is not a valid integer value."},
      {"List index out of bounds (3)", "List index out of bounds (3)"},
      {"done.", "done."},
      {"trailing ", "trailing "},
      {"wow!", "wow!"},
      {"code 5", "code 5."},
      {"slash/", "slash/."},
      {"Нет доступа", "Нет доступа."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StandardErrorText(c.in), c.out) << c.in;
}
