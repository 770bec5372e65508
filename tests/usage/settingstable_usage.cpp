// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of params/settingstable.h, compiled and run.
#include "params/settingstable.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(Usage, Settingstable) {
  // Capturing has to start before the loop prints, or the first rows would be missing from the
  // text.
  testing::internal::CaptureStdout();

  for (const SettingRow& row : kSettings) std::printf("%s %zu..%zu\n", row.Key, row.First, row.Last);

  const std::string out = testing::internal::GetCapturedStdout();
  // With a start position of 0, rfind can match only at the very beginning, so 0 means the output
  // opens with these two rows.
  EXPECT_EQ(out.rfind("table 10..10\nclose_range 11..12\n", 0), 0u) << out;
  EXPECT_TRUE(out.ends_with("pulses_per_metre 21..22\n")) << out;
}
