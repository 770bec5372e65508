// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "hexfile/quotedtext.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// Plain comparisons, so the locale has no say and a byte of a multibyte character is simply no
// digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a character that is no hexadecimal digit, which the caller tells by the sign.
int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Moves `i` past the run of digits and returns that run as a view into `text`. The view is empty
// when no digit stands there; whether that is an error is for the caller to decide.
std::string_view TakeDigits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return text.substr(start, i - start);
}

// Small enough that one more step of times ten plus a digit stays well inside long long, and that
// adding a digit count to it later does too.
constexpr long long kExponentCap = 1'000'000'000'000LL;

}  // namespace

std::string NotValidText(std::string_view text, const char* kind) {
  return "'" + QuotedText(text) + "' is not a valid " + kind + " value";
}

// `value` is written only on success. Blanks after the number fail here, unlike in the floating
// conversion, since the digit loop accepts nothing else.
bool TryStrToInt(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string_view digits = text.substr(i);
  bool hex = false;
  // The prefix is looked for after the sign, so "-$10" is read and "$-10" fails at its "-". A
  // prefix alone leaves no digits and fails below.
  if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X')) {
    hex = true;
    digits.remove_prefix(1);
  } else if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    hex = true;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return false;

  // Checked after each digit, so `magnitude` enters a step at 0xFFFFFFFF at most and times 16
  // cannot overflow 64 bits, however long the text.
  const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
  const unsigned base = hex ? 16 : 10;
  std::uint64_t magnitude = 0;
  for (const char c : digits) {
    const int d = hex ? HexDigitValue(c) : (IsDigit(c) ? c - '0' : -1);
    if (d < 0) return false;
    magnitude = magnitude * base + static_cast<unsigned>(d);
    if (magnitude > limit) return false;
  }
  if (hex) {
    auto bits = static_cast<std::uint32_t>(magnitude);
    // Unsigned negation wraps: 0x10 becomes 0xFFFFFFF0, read as -16, and "-$FFFFFFFF" gives 1.
    if (negative) bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
  } else {
    // Negated in 64 bits, because 2147483648 has no positive 32-bit form.
    const auto signed64 = static_cast<std::int64_t>(magnitude);
    value = static_cast<std::int32_t>(negative ? -signed64 : signed64);
  }
  return true;
}

std::int32_t StrToInt(std::string_view text) {
  std::int32_t value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError(NotValidText(text, "integer"));
  return value;
}

bool IsIntStr(std::string_view text) {
  std::int32_t value = 0;
  return TryStrToInt(text, value);
}

// `parts` is written only on success, and its views last no longer than the characters behind
// `text`.
bool ParseDecimal(std::string_view text, char separator, DecimalParts& parts) {
  DecimalParts p;
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) p.Negative = text[i++] == '-';
  p.IntDigits = TakeDigits(text, i);
  bool hasSeparator = false;
  if (i < text.size() && text[i] == separator) {
    hasSeparator = true;
    ++i;
    p.FracDigits = TakeDigits(text, i);
  }
  // Turns away "", "-" and "e5", but lets a lone separator through.
  if (p.IntDigits.empty() && p.FracDigits.empty() && !hasSeparator) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::string_view expDigits = TakeDigits(text, i);
    if (expDigits.empty()) return false;
    for (const char c : expDigits) {
      p.Exponent = p.Exponent * 10 + (c - '0');
      if (p.Exponent >= kExponentCap) {
        // The digits left unread do no harm: `i` already stands behind the whole run.
        p.Exponent = kExponentCap;
        break;
      }
    }
    if (negativeExponent) p.Exponent = -p.Exponent;
  }
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return false;
  parts = p;
  return true;
}

bool TryStrToFloat(std::string_view text, char separator, double& value) {
  DecimalParts p;
  if (!ParseDecimal(text, separator, p)) return false;

  // value = digits x 10^scale with the digits stripped of leading and
  // trailing zeros, so that the size of the result is known before any
  // arithmetic and an absurd exponent or digit count costs nothing.
  std::string digits;
  digits.reserve(p.IntDigits.size() + p.FracDigits.size());
  digits.append(p.IntDigits).append(p.FracDigits);
  // With ',' as separator, "12,50" gives digits "1250" and scale -2; stripping the last zero makes
  // that "125" and -1, so `order` is 1 and the text parsed is "125e-1".
  long long scale = p.Exponent - static_cast<long long>(p.FracDigits.size());
  const std::size_t first = digits.find_first_not_of('0');
  // Zero whatever the exponent, so "0e999" is no overflow; the sign is kept as -0.0.
  if (first == std::string::npos) {
    value = p.Negative ? -0.0 : 0.0;
    return true;
  }
  const std::size_t last = digits.find_last_not_of('0');
  scale += static_cast<long long>(digits.size() - 1 - last);
  digits = digits.substr(first, last - first + 1);

  // Decimal exponent of the leading digit: above 308 the value is beyond
  // double; far below -324 it is below the smallest subnormal.
  const long long order = static_cast<long long>(digits.size()) - 1 + scale;
  if (order > 308) return false;
  double magnitude = 0.0;
  if (order >= -400) {
    digits += 'e';
    digits += std::to_string(scale);
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // The same error code covers too large and too small, and `order` tells them apart: "1,9e308"
    // fails, "1e-330" reads as 0.
    if (ec == std::errc::result_out_of_range) {
      if (order > 0) return false;
      magnitude = 0.0;
    } else if (ec != std::errc() || ptr != digits.data() + digits.size()) {
      return false;
    }
  }
  if (!std::isfinite(magnitude)) return false;
  value = p.Negative ? -magnitude : magnitude;
  return true;
}

double StrToFloat(std::string_view text, char separator) {
  double value = 0.0;
  if (!TryStrToFloat(text, separator, value)) throw EConvertError(NotValidText(text, "floating point"));
  return value;
}

// True exactly when StrToFloat would not throw for the same text and separator.
bool IsFloatStr(std::string_view text, char separator) {
  double value = 0.0;
  return TryStrToFloat(text, separator, value);
}

// Every mark is replaced, so "1.234,5" ends up with two separators and then fails to convert
// rather than being read as another number.
std::string WithSeparator(std::string_view text, char separator) {
  std::string with(text);
  std::replace_if(
      with.begin(), with.end(), [](char c) { return c == '.' || c == ','; }, separator);
  return with;
}
