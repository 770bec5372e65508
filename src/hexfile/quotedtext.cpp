// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/quotedtext.h"

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

// A byte that continues a UTF-8 sequence (10xxxxxx) starts no character.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string QuotedText(std::string_view text) {
  const std::size_t lineEnd = text.find_first_of("\r\n");
  const std::string_view line = text.substr(0, lineEnd);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (StartsCharacter(line[i]) && ++characters > kQuotedTextMax)
      return std::string(line.substr(0, i)) + std::string(kEllipsis);
  }
  if (lineEnd != std::string_view::npos) return std::string(line) + std::string(kEllipsis);
  return std::string(line);
}
