// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of params/paramcontrols.h, compiled and run.
#include "params/paramcontrols.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(Usage, Paramcontrols) {
  ParamControls controls;
  controls["speed_kmh"] = "80";
  for (const SettingRow& row : kSettings) {
    if (row.Initial) std::printf("%s: %s\n", row.Key, controls[row].c_str());
  }

  EXPECT_EQ(controls[SettingOf("speed_kmh")], "80");
  EXPECT_EQ(controls["pulses_per_metre"], "6,00");
}
