// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of params/storedpulses.h, compiled and run.
#include "params/storedpulses.h"

#include <gtest/gtest.h>

TEST(Usage, Storedpulses) {
  const char separator = ',';
  for (const auto& [typed, stored] : {std::pair{"6,00625", "6,01"}, {"6,5", "6,5"}}) {
    std::string text = typed;

    text = StoredPulsesText(text, separator);  // edSS's text once it is left

    EXPECT_EQ(text, stored) << typed;
  }
}
