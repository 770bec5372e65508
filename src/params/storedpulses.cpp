// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/storedpulses.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "params/conversions.h"
#include "params/paramblock.h"

namespace {

// Whether the value of `p` is a whole number of hundredths: every digit
// below the hundredths is zero.
bool WholeHundredths(const DecimalParts& p) {
  const std::string digits = std::string(p.IntDigits) + std::string(p.FracDigits);
  const auto count = static_cast<long long>(digits.size());
  // Trailing digits that weigh less than a hundredth, capped at the digits present. Five fraction
  // digits with exponent 0 leave 3 to test, so 6,00625 fails on its 625.
  const long long below = std::min(count, static_cast<long long>(p.FracDigits.size()) - 2 - p.Exponent);
  return below <= 0 || std::all_of(digits.end() - below, digits.end(), [](char c) { return c == '0'; });
}

}  // namespace

std::string StoredPulsesText(const std::string& text, char separator) {
  DecimalParts parts;
  if (!ParseDecimal(text, separator, parts)) return text;
  ParamControls controls;
  controls[kPulsesSetting] = text;
  std::array<std::uint8_t, kBlockLast + 1> block{};
  EncodeSetting(kPulsesSetting, controls, separator, block.data());
  ParamControls stored;
  DecodeBlock(block.data(), separator, stored);
  const bool same = WholeHundredths(parts) &&
                    HundredthsFromText(text, separator) == HundredthsFromText(stored[kPulsesSetting], separator);
  return same ? text : stored[kPulsesSetting];
}
