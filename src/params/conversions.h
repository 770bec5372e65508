// SPDX-License-Identifier: GPL-3.0-or-later
// Text conversions shared by the parameter controls, the defaults file, the
// grid's byte editor and the CLI.
//
// Integer conversion: optional leading blanks, at most one sign, then decimal
// digits or hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing may
// follow. The value must fit 32 bits: decimal text must lie in
// -2147483648..2147483647; hexadecimal text may hold up to 0xFFFFFFFF and is
// read as 32-bit two's complement ("$FFFFFFFF" is -1, "$100000000" fails),
// and a sign then negates it modulo 2^32 ("-$10" is -16). Blanks are spaces
// and tabs.
//
// Floating conversion: optional leading blanks, optional sign, digits with at
// most one decimal separator, optional exponent, optional trailing blanks.
// At least a digit or the separator; a lone separator reads as 0. Only the
// given separator counts; an exponent needs digits; a result beyond the range
// of double fails (one too small for it reads as 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hexfile/cruiseerror.h"

// A text that does not convert; what() is the message the user sees.
class EConvertError : public ECruiseError {
 public:
  using ECruiseError::ECruiseError;
};

// "'<text>' is not a valid <kind> value", the text quoted as messages quote
// what the user typed (hexfile/quotedtext.h): its first line, at most
// kQuotedTextMax characters of it.
std::string NotValidText(std::string_view text, const char* kind);

bool TryStrToInt(std::string_view text, std::int32_t& value);
// Raises EConvertError NotValidText(text, "integer").
std::int32_t StrToInt(std::string_view text);
bool IsIntStr(std::string_view text);

bool TryStrToFloat(std::string_view text, char separator, double& value);
// Raises EConvertError NotValidText(text, "floating point").
double StrToFloat(std::string_view text, char separator);
bool IsFloatStr(std::string_view text, char separator);

// text with each "." and "," as `separator`: where either is taken (the
// pulses per metre, in defaults.txt and in the CLI).
std::string WithSeparator(std::string_view text, char separator);

// A text the floating conversion accepts, split as written: value =
// sign (IntDigits FracDigits) x 10^(Exponent - FracDigits.size()). The views
// point into the text. Exponent saturates at +-10^12.
struct DecimalParts {
  bool Negative = false;
  std::string_view IntDigits, FracDigits;
  long long Exponent = 0;
};
bool ParseDecimal(std::string_view text, char separator, DecimalParts& parts);
