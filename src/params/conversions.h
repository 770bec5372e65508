// Text conversions shared by the parameter controls, the defaults file, the
// grid's byte editor and the CLI.
//
// Integer conversion: optional leading blanks, at most one sign, then decimal
// digits or hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing may
// follow. The value must fit 32 bits (see TryStrToInt for hexadecimal text).
//
// Floating conversion: optional leading blanks, optional sign, digits with at
// most one decimal separator, optional exponent, optional trailing blanks.
// At least a digit or the separator; a lone separator reads as 0.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that does not convert; what() is the message the user sees.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool TryStrToInt(std::string_view text, std::int32_t& value);
// Raises EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);
bool IsIntStr(std::string_view text);

bool TryStrToFloat(std::string_view text, char separator, double& value);
// Raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(std::string_view text, char separator);
bool IsFloatStr(std::string_view text, char separator);
