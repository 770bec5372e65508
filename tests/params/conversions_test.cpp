// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/conversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

// Runs tables of texts through the integer and floating conversions and holds the three forms of
// each to one verdict: the Try form, the Is form and the one that throws. An accepted text must
// give the same value from the Try form and the throwing one; a rejected one must leave the
// caller's variable as it was. Separate tests check that the error quotes the text unaltered. The
// floating cases are written once and translated by Localised, so that both decimal separators
// face the same table.
TEST(IntegerConversion, AcceptsAndRejects) {
  // Decimal texts must fit the signed range, but hexadecimal ones may fill all 32 bits: $FFFFFFFF
  // is -1, and $100000000 is too long. A minus negates that result, so -$FFFFFFFF is 1 and
  // -$80000000 stays INT_MIN. Blanks and tabs may lead but not follow.
  const struct {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"123", true, 123},
      {"+7", true, 7},
      {"-7", true, -7},
      {"  42", true, 42},
      {"\t \t-5", true, -5},
      {"007", true, 7},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0},
      {"$FF", true, 255},
      {"$ff", true, 255},
      {"x1F", true, 31},
      {"X1f", true, 31},
      {"0x10", true, 16},
      {"0X10", true, 16},
      {"$00000000FF", true, 255},
      {"$7FFFFFFF", true, INT_MAX},
      {"$80000000", true, INT_MIN},
      {"$FFFFFFFF", true, -1},
      {"$100000000", false, 0},
      {"-$10", true, -16},
      {"+$10", true, 16},
      {"-0x10", true, -16},
      {"-$FFFFFFFF", true, 1},
      {"-$80000000", true, INT_MIN},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"+-1", false, 0},
      {"--1", false, 0},
      {"- 1", false, 0},
      {"1 ", false, 0},
      {"\n1", false, 0},
      {"12a", false, 0},
      {"1,5", false, 0},
      {"1.5", false, 0},
      {"1e3", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"$G", false, 0},
      {"$-1", false, 0},
      {"$ 1", false, 0},
      {"00x1", false, 0},
      {"0x0x1", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects 12345, so a conversion that reports success without storing a value is
    // caught too.
    std::int32_t value = 12345;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(IsIntStr(c.text), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
      EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(value, 12345) << "a failed conversion leaves the value: \"" << c.text << '"';
    }
  }
}

TEST(IntegerConversion, ErrorQuotesTheWholeText) {
  // "FF" fails for want of a prefix, and " 1 " for its trailing blank; the message must keep both
  // blanks.
  for (const std::string text : {"abc", " 1 ", "", "$100000000", "FF"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "no error for \"" << text << '"';
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
  }
}

// The texts are written with ',' and run under both separators, the other
// separator swapped in where a case names it with '~'.
std::string Localised(std::string text, char separator) {
  // Both marks are replaced in a single pass, so a swapped character is never swapped back. For
  // '.', "6,5~0" becomes "6.5,0"; two replacements in a row could turn both marks into the same
  // one.
  const char other = separator == ',' ? '.' : ',';
  for (char& c : text) {
    if (c == ',')
      c = separator;
    else if (c == '~')
      c = other;
  }
  return text;
}

TEST(FloatingConversion, AcceptsAndRejectsUnderEitherSeparator) {
  // A separator without digits counts as a zero mantissa, so "," and ",e3" pass while "e3" does
  // not. Too large a result is rejected, but too small a one becomes 0, and a zero mantissa stays
  // 0 under any exponent. Unlike integers, blanks may also follow.
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"6,00", true, 6.0},
      {"6", true, 6.0},
      {"6,", true, 6.0},
      {",5", true, 0.5},
      {",", true, 0.0},
      {"-,", true, -0.0},
      {"+6,5", true, 6.5},
      {"-6,5", true, -6.5},
      {" \t6,5 \t", true, 6.5},
      {"1e3", true, 1000.0},
      {"1E3", true, 1000.0},
      {"1e+2", true, 100.0},
      {"1,5e-2", true, 0.015},
      {",5e1", true, 5.0},
      {"0,1", true, 0.1},
      {"12,34", true, 12.34},
      {"000000000000000000000001,2500000000000000000000", true, 1.25},
      {"1,7976931348623157e308", true, 1.7976931348623157e308},
      {"1e-400", true, 0.0},
      {"0e99999999999999999999", true, 0.0},
      {"1e-99999999999999999999", true, 0.0},
      {"1,8e308", false, 0},
      {"1e400", false, 0},
      {"1e99999999999999999999", false, 0},
      {"6~5", false, 0},
      {"6,5,0", false, 0},
      {"6,5~0", false, 0},
      {"6 ,5", false, 0},
      {"- 6", false, 0},
      {"--1", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"e3", false, 0},
      {",e3", true, 0.0},
      {"1e3,5", false, 0},
      {"1e3 x", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"abc", false, 0},
      {"$10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
  };
  for (const char separator : {',', '.'}) {
    for (const auto& c : cases) {
      const std::string text = Localised(c.text, separator);
      double value = 42.0;
      EXPECT_EQ(TryStrToFloat(text, separator, value), c.ok) << '"' << text << '"';
      EXPECT_EQ(IsFloatStr(text, separator), c.ok) << '"' << text << '"';
      if (c.ok) {
        // The comparison is exact: the text must give the very double that the compiler makes of
        // the literal.
        EXPECT_EQ(value, c.value) << '"' << text << '"';
        // -0.0 equals 0.0, so the sign of "-," needs a check of its own.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << '"' << text << '"';
        EXPECT_EQ(StrToFloat(text, separator), c.value) << '"' << text << '"';
      } else {
        EXPECT_EQ(value, 42.0) << "a failed conversion leaves the value: \"" << text << '"';
      }
    }
  }
}

TEST(FloatingConversion, ErrorQuotesTheWholeText) {
  // "6.5" is an error here only because the separator passed is ','.
  for (const std::string text : {"6.5", "abc", "", " 6,5x", "1e400"}) {
    try {
      StrToFloat(text, ',');
      ADD_FAILURE() << "no error for \"" << text << '"';
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid floating point value");
    }
  }
}

}  // namespace
