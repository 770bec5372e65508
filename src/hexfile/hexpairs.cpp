// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/hexpairs.h"

#include "hexfile/hexencode.h"
#include "hexfile/scanloops.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string HexPairsText(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  // Three characters a byte is one more than needed, as no space precedes the first: 4 bytes
  // reserve 12 and fill 11.
  text.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text.append(kHexPair[bytes[i]].data(), 2);
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> ParseHexPairs(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) return std::nullopt;
    // The cast keeps a char above 127 from becoming a negative index where char is signed.
    const unsigned high = kHexDigitValue[static_cast<unsigned char>(text[i])];
    const unsigned low = kHexDigitValue[static_cast<unsigned char>(text[i + 1])];
    // A blank inside a pair fails here too, since blanks are skipped only where a pair would
    // start.
    if (high == kNotHexDigit || low == kNotHexDigit) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    i += 2;
  }
  if (bytes.empty()) return std::nullopt;
  return bytes;
}
