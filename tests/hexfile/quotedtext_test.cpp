// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/quotedtext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Times(std::size_t n, const std::string& piece) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += piece;
  return text;
}

// U+2026 as its three UTF-8 bytes.
const std::string kEllipsis = "\xE2\x80\xA6";

// The limit counts letters, not bytes, and the ellipsis comes on top of it. In "11,000 pairs" 21
// pieces of three make 63 characters and the "A" is the 64th, so that case holds only for a limit
// of 64. A line end counts as a cut even with nothing after it, as in "12\r\n", and the CR is
// dropped with it.
TEST(QuotedText, QuotesTheFirstLineUpToItsLimitAndSaysWhereItWasCut) {
  const std::string ya = "\xD1\x8F";  // я, two bytes of UTF-8
  const struct {
    const char* name;
    std::string text, quoted;
  } cases[] = {
      {"empty", "", ""},
      {"short", "zz", "zz"},
      {"the limit exactly", std::string(kQuotedTextMax, 'x'), std::string(kQuotedTextMax, 'x')},
      {"one over", std::string(kQuotedTextMax + 1, 'x'), std::string(kQuotedTextMax, 'x') + kEllipsis},
      {"11,000 pairs", Times(11000, "AB "), Times(21, "AB ") + "A" + kEllipsis},
      {"a second line", "12\n34", "12" + kEllipsis},
      {"CR LF", "12\r\n", "12" + kEllipsis},
      {"a line end first", "\nrest", kEllipsis},
      {"letters of two bytes, counted as one each", Times(kQuotedTextMax, ya), Times(kQuotedTextMax, ya)},
      {"never half a letter", "x" + Times(kQuotedTextMax, ya), "x" + Times(kQuotedTextMax - 1, ya) + kEllipsis},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedText(c.text), c.quoted) << c.name;
}

}  // namespace
