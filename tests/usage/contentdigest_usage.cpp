// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexfile/contentdigest.h, compiled and run.
#include "hexfile/contentdigest.h"

#include <gtest/gtest.h>

TEST(Usage, Contentdigest) {
  const char bytes[] = "abc";
  const std::size_t size = 3;

  ContentDigest digest;
  digest.Add(bytes, size);  // as often as needed
  const std::uint64_t value = digest.Value();

  EXPECT_EQ(value, ContentDigest::Of("abc", 3));
}
