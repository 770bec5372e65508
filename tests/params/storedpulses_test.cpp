// SPDX-License-Identifier: GPL-3.0-or-later
// The text edSS shows once left: its own while its value is what offsets 21
// and 22 hold, the stored value otherwise.
#include "params/storedpulses.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredPulsesText, KeepsAnExactTextAndShowsAFinerOneAsStored) {
  const struct {
    const char* Text;
    char Separator;
    const char* Shown;
  } rows[] = {
      {"6,5", ',', "6,5"},
      {"6,50", ',', "6,50"},
      {"6,500", ',', "6,500"},
      {"50", ',', "50"},
      {"1", ',', "1"},
      {"6.05", '.', "6.05"},
      {"650e-2", ',', "650e-2"},
      {"0,065e2", ',', "0,065e2"},
      {"6,00625", ',', "6,01"},
      {"6.00625", '.', "6.01"},
      {"6,125", ',', "6,12"},
      {"6,375", ',', "6,38"},
      {"6,001", ',', "6,00"},
      {"6,999", ',', "7,00"},
      {"6e-3", ',', "0,01"},
      {"6,0051e0", ',', "6,01"},
      {"abc", ',', "abc"},
      {"6,5,1", ',', "6,5,1"},
      {"", ',', ""},
  };
  for (const auto& r : rows) EXPECT_EQ(StoredPulsesText(r.Text, r.Separator), r.Shown) << r.Text;
}

}  // namespace
