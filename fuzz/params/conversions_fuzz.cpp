// SPDX-License-Identifier: GPL-3.0-or-later
// The integer and floating conversions held against recognisers of their
// grammars written here from the description in conversions.h: both must
// accept the same texts, and accepted texts must give the same values.
//
// Input: the first byte picks the separator (odd: ',', even: '.'), the rest
// is the text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "hexfile/quotedtext.h"
#include "params/conversions.h"
#include "params/paramblock.h"

namespace {

// Only space and tab count as blanks; a line feed or a NUL byte sends either reader to kFail.
// Plain comparisons also take a negative char, which the <cctype> functions must not be given.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Aborting is what makes the fuzzer keep the input. The length goes into the format because a
// string_view has no terminating NUL.
void Check(bool ok, const char* what, std::string_view text) {
  if (ok) return;
  std::fprintf(stderr, "%s for the text \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

// what() is a C string: for a text holding a NUL byte it ends there.
bool SameMessage(const std::exception& e, const std::string& message) {
  return std::strcmp(e.what(), message.c_str()) == 0;
}

// A text of zeros alone gives an empty view ("007" gives "7", "000" gives ""), so callers must
// take empty as 0 before std::stoll or std::stoul, which throw on it. The view points into the
// argument, which has to outlive it.
std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// Integer grammar: blanks, one optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X", then nothing.
struct IntReading {
  bool grammar = false;  // the text has the form of an integer
  bool fits = false;     // and its value fits 32 bits
  std::int32_t value = 0;
};

// One step per character, and the state after the last one decides. "-0x1F" goes through kSigned,
// kZero and kPrefix to kHex with the digits "1F" and gives -31.
IntReading ReadInt(std::string_view text) {
  enum { kBlanks, kSigned, kZero, kDecimal, kPrefix, kHex, kFail } state = kBlanks;
  bool negative = false;
  std::string digits;
  for (const char c : text) {
    switch (state) {
      case kBlanks:
        if (IsBlank(c)) break;
        if (c == '+' || c == '-') {
          negative = c == '-';
          state = kSigned;
          break;
        }
        // A first character that is neither blank nor sign is judged as if a sign had just been
        // read. The reverse does not hold: a blank after the sign fails.
        [[fallthrough]];
      case kSigned:
        if (c == '0') {
          state = kZero;
          digits += c;
        } else if (IsDigit(c)) {
          state = kDecimal;
          digits += c;
        } else if (c == '$' || c == 'x' || c == 'X') {
          state = kPrefix;
        } else {
          state = kFail;
        }
        break;
      case kZero:
        if (c == 'x' || c == 'X') {
          state = kPrefix;
          // The 0 collected so far was part of the prefix, not of the number.
          digits.clear();
        } else if (IsDigit(c)) {
          // A leading 0 does not mean octal: "010" is ten.
          state = kDecimal;
          digits += c;
        } else {
          state = kFail;
        }
        break;
      case kDecimal:
        if (IsDigit(c))
          digits += c;
        else
          state = kFail;
        break;
      case kPrefix:
      case kHex:
        if (IsHexDigit(c)) {
          state = kHex;
          digits += c;
        } else {
          state = kFail;
        }
        break;
      // Nothing leaves this state, so one bad character refuses the whole text.
      case kFail:
        break;
    }
  }

  IntReading r;
  // Ending in kBlanks, kSigned or kPrefix means that no digit came: "", "-" and "0x" are not
  // integers.
  r.grammar = state == kZero || state == kDecimal || state == kHex;
  if (!r.grammar) return r;
  // Sizes are judged without leading zeros, so that "$000000001" is not refused for its length.
  const std::string_view significant = WithoutLeadingZeros(digits);
  if (state == kHex) {
    // Up to 0xFFFFFFFF, read as 32-bit two's complement; a sign negates it
    // modulo 2^32.
    if (significant.size() > 8) return r;
    std::uint32_t bits =
        significant.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(std::string(significant), nullptr, 16));
    // Unsigned arithmetic wraps, so that no input overflows: "-$FFFFFFFF" gives 1, and
    // "-$80000000" stays 0x80000000, which reads as -2147483648.
    if (negative) bits = ~bits + 1;
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    r.fits = true;
    r.value = value;
  } else {
    // Ten digits always fit a long long, so std::stoll cannot throw here; the exact limits are
    // checked below.
    if (significant.size() > 10) return r;
    const long long magnitude = significant.empty() ? 0 : std::stoll(std::string(significant));
    const long long value = negative ? -magnitude : magnitude;
    // Checked with the sign applied, since the range is not symmetric: "-2147483648" fits and
    // "2147483648" does not.
    if (value < -2147483648LL || value > 2147483647LL) return r;
    r.fits = true;
    r.value = static_cast<std::int32_t>(value);
  }
  return r;
}

// Floating grammar: blanks, optional sign, digits with at most one separator,
// at least a digit or the separator, an optional exponent ("E" or "e", an
// optional sign, digits), trailing blanks, then nothing.
struct FloatReading {
  bool grammar = false;
  bool negative = false;
  // Kept as written, leading zeros included, because CheckFloat compares the integer and fraction
  // digits with ParseDecimal's character by character.
  std::string intDigits, fracDigits, expDigits;
  bool negativeExponent = false;
};

// Works as ReadInt does, but only sorts the digits and leaves the value to ValueOf and
// ExactHundredths. With ',' the text "-12,5e3" gives negative, "12", "5" and "3".
FloatReading ReadFloat(std::string_view text, char separator) {
  enum { kBlanks, kSigned, kInt, kSeparator, kFrac, kE, kExpSign, kExp, kTrail, kFail } state = kBlanks;
  FloatReading r;
  for (const char c : text) {
    switch (state) {
      case kBlanks:
        if (IsBlank(c)) break;
        if (c == '+' || c == '-') {
          r.negative = c == '-';
          state = kSigned;
          break;
        }
        [[fallthrough]];
      case kSigned:
        if (IsDigit(c)) {
          r.intDigits += c;
          state = kInt;
        } else if (c == separator) {
          // No digit is needed before the separator, nor after it: ",5" and "," alone are both
          // accepted.
          state = kSeparator;
        } else {
          state = kFail;
        }
        break;
      case kInt:
        if (IsDigit(c))
          r.intDigits += c;
        else if (c == separator)
          state = kSeparator;
        else if (c == 'e' || c == 'E')
          state = kE;
        else if (IsBlank(c))
          state = kTrail;
        else
          state = kFail;
        break;
      case kSeparator:
      case kFrac:
        if (IsDigit(c)) {
          r.fracDigits += c;
          state = kFrac;
        } else if (c == 'e' || c == 'E') {
          state = kE;
        } else if (IsBlank(c)) {
          state = kTrail;
        } else {
          state = kFail;
        }
        break;
      case kE:
        if (c == '+' || c == '-') {
          r.negativeExponent = c == '-';
          state = kExpSign;
          break;
        }
        [[fallthrough]];
      case kExpSign:
        if (IsDigit(c)) {
          r.expDigits += c;
          state = kExp;
        } else {
          state = kFail;
        }
        break;
      case kExp:
        if (IsDigit(c))
          r.expDigits += c;
        else if (IsBlank(c))
          state = kTrail;
        else
          state = kFail;
        break;
      // Once a trailing blank is read only blanks may follow, so "1 2" is refused.
      case kTrail:
        if (!IsBlank(c)) state = kFail;
        break;
      case kFail:
        break;
    }
  }
  // kE and kExpSign are left out: "1e" and "1e+" lack the exponent's digits.
  r.grammar = state == kInt || state == kSeparator || state == kFrac || state == kExp || state == kTrail;
  return r;
}

// The value by the C library, from the digits in C-locale form.
double ValueOf(const FloatReading& r) {
  // The sign is kept for a zero too, so that "-0" gives the negative zero CheckFloat looks for.
  std::string c = r.negative ? "-" : "";
  c += r.intDigits.empty() ? "0" : r.intDigits;
  c += '.';
  c += r.fracDigits;
  if (!r.expDigits.empty()) c += (r.negativeExponent ? "e-" : "e") + r.expDigits;
  // Too large a value comes back as infinity, which CheckFloat counts as out of range; one too
  // small comes back as zero or a tiny number and stays accepted.
  return std::strtod(c.c_str(), nullptr);
}

// value x 100 truncated toward zero, from the digits by string arithmetic,
// saturated at 2147483647 in magnitude.
long long ExactHundredths(const FloatReading& r) {
  constexpr long long kLimit = 2147483647;
  const std::string digits = r.intDigits + r.fracDigits;
  // Zero has to leave first, or "0e99" would saturate at the large shift below.
  if (WithoutLeadingZeros(digits).empty()) return 0;
  // Exponents beyond this bound make any nonzero value saturate or vanish.
  constexpr long long kBound = 100000;
  const std::string_view expDigits = WithoutLeadingZeros(r.expDigits);
  long long exponent = expDigits.size() > 6 ? kBound : (expDigits.empty() ? 0 : std::stoll(std::string(expDigits)));
  if (r.negativeExponent) exponent = -exponent;
  // The value is the digits times 10^(exponent - fraction digits), and hundredths add 2. "1,5e1"
  // has the digits 15 and shift 2, giving 1500; "12,345" has shift -1, giving 1234.
  const long long shift = exponent + 2 - static_cast<long long>(r.fracDigits.size());

  std::string whole;
  if (shift >= 0) {
    // A nonzero digit followed by more than 20 zeros is far past the limit, so the long string
    // need not be built.
    if (shift > 20) return r.negative ? -kLimit : kLimit;
    whole = digits + std::string(static_cast<std::size_t>(shift), '0');
  } else if (static_cast<long long>(digits.size()) > -shift) {
    // Cutting digits off truncates the magnitude, and the sign is applied last, so the result goes
    // toward zero: "-0,019" gives -1. When the cut takes every digit, as for "1e-5", whole stays
    // empty and counts as 0.
    whole = digits.substr(0, digits.size() - static_cast<std::size_t>(-shift));
  }
  const std::string_view significant = WithoutLeadingZeros(whole);
  // Stands for more than ten significant digits; with ten or fewer std::stoll is in range and
  // std::min caps the result.
  long long magnitude = kLimit;
  if (significant.size() <= 10)
    magnitude = std::min(kLimit, significant.empty() ? 0 : std::stoll(std::string(significant)));
  return r.negative ? -magnitude : magnitude;
}

void CheckInteger(std::string_view text) {
  const IntReading expected = ReadInt(text);
  // A marker value: after a refused text it must still be there.
  std::int32_t value = 12345;
  const bool ok = TryStrToInt(text, value);
  Check(ok == (expected.grammar && expected.fits), "TryStrToInt disagrees with the grammar", text);
  Check(IsIntStr(text) == ok, "IsIntStr disagrees with TryStrToInt", text);
  if (ok) {
    Check(value == expected.value, "integer value differs", text);
    Check(StrToInt(text) == value, "StrToInt gives another value", text);
    return;
  }
  Check(value == 12345, "a failed integer conversion changed the value", text);
  try {
    StrToInt(text);
    // Reached only when StrToInt did not throw. Check aborts instead of throwing, so the handler
    // below cannot swallow this failure.
    Check(false, "StrToInt accepted a text TryStrToInt refused", text);
  } catch (const EConvertError& e) {
    Check(SameMessage(e, "'" + QuotedText(text) + "' is not a valid integer value"), "wrong integer error text", text);
  }
}

void CheckFloat(std::string_view text, char separator) {
  const FloatReading expected = ReadFloat(text, separator);

  DecimalParts parts;
  const bool parsed = ParseDecimal(text, separator, parts);
  // ParseDecimal is held to the grammar alone. "1e999" must parse here, although TryStrToFloat has
  // to refuse it further down for its range.
  Check(parsed == expected.grammar, "ParseDecimal disagrees with the grammar", text);
  if (parsed) {
    Check(parts.Negative == expected.negative, "ParseDecimal sign", text);
    Check(parts.IntDigits == expected.intDigits, "ParseDecimal integer digits", text);
    Check(parts.FracDigits == expected.fracDigits, "ParseDecimal fraction digits", text);
    const std::string_view exp = WithoutLeadingZeros(expected.expDigits);
    constexpr long long kCap = 1'000'000'000'000LL;
    // The cap itself has 13 digits, so up to 13 are converted and compared with it; longer
    // exponents are above it without converting.
    const long long magnitude = exp.size() > 13 ? kCap : std::min(kCap, exp.empty() ? 0 : std::stoll(std::string(exp)));
    Check(parts.Exponent == (expected.negativeExponent ? -magnitude : magnitude), "ParseDecimal exponent", text);
  }

  const double reference = expected.grammar ? ValueOf(expected) : 0.0;
  const bool inRange = expected.grammar && std::isfinite(reference);
  double value = 12345.0;
  const bool ok = TryStrToFloat(text, separator, value);
  Check(ok == inRange, "TryStrToFloat disagrees with the grammar and range", text);
  Check(IsFloatStr(text, separator) == ok, "IsFloatStr disagrees with TryStrToFloat", text);
  if (!ok) {
    Check(value == 12345.0, "a failed floating conversion changed the value", text);
    try {
      StrToFloat(text, separator);
      Check(false, "StrToFloat accepted a text TryStrToFloat refused", text);
    } catch (const EConvertError& e) {
      Check(SameMessage(e, "'" + QuotedText(text) + "' is not a valid floating point value"),
            "wrong floating error text", text);
    }
    return;
  }
  // Equality alone takes 0.0 and -0.0 for the same, hence the sign bit. The match must be exact,
  // with no tolerance.
  Check(value == reference && std::signbit(value) == std::signbit(reference), "floating value differs", text);
  Check(StrToFloat(text, separator) == value, "StrToFloat gives another value", text);
  Check(HundredthsFromText(std::string(text), separator) == ExactHundredths(expected), "hundredths differ", text);
}

}  // namespace

// Every text goes through both checks, whatever its form, so the refusals are tested as well. An
// input of one byte gives the empty text; one of none has no separator byte and is skipped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = data[0] % 2 ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckInteger(text);
  CheckFloat(text, separator);
  return 0;
}
