// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of params/settingcoding.h, compiled and run.
#include "params/settingcoding.h"

#include <gtest/gtest.h>

#include <cstdio>

// Encodes a fresh set of controls into a zeroed buffer, then decodes each stored value into other
// controls and prints it.
TEST(Usage, Settingcoding) {
  std::uint8_t buffer[32] = {};
  for (const SettingRow& row : kSettings) EncodeSetting(row, ParamControls{}, ',', buffer);

  ParamControls controls;
  int value = 0;
  for (const SettingRow& row : kSettings) {
    if (StoredValue(row, buffer, value)) ShowStoredValue(row, value, ',', true, controls);
    std::printf("%s = %s (%s)\n", row.Key, ShownText(row, controls, ',').c_str(), AcceptedText(row).c_str());
  }

  // The separator passed is a comma, yet ShownText gives the initial 6,00 with a point.
  EXPECT_EQ(ShownText(kPulsesSetting, controls, ','), "6.00");
}
