// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/statustext.h"

#include "hexview/crc16.h"

// Formats numbers as binary and hexadecimal digits and builds the status bar texts from them. The
// SelectionPanelText that takes a buffer computes both CRCs and passes them to the one that only
// formats.
std::string ByteToBinStr(std::uint32_t value, int digits) {
  std::string text(digits > 0 ? static_cast<std::size_t>(digits) : 0, '0');
  // Fills from the right, lowest bit first, and drops bits beyond the given digits: 5 in 8 digits
  // is "00000101", in 2 digits "01".
  for (auto it = text.rbegin(); it != text.rend(); ++it, value >>= 1)
    if (value & 1) *it = '1';
  return text;
}

std::string HexDigits(std::uint32_t value, int width) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // The body runs once even for 0, which gives "0" before padding.
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  // The width is a minimum: 0x1234567 with width 6 keeps its seven digits.
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

std::string BytePanelText(std::uint8_t b) {
  return "Byte (bin, hex, dec):   " + ByteToBinStr(b, 8) + "   " + HexDigits(b, 2) + "   " + std::to_string(b) + "   ";
}

std::string AddressPanelText(std::int32_t index) {
  return "Adress (hex, dec):   " + HexDigits(static_cast<std::uint32_t>(index), 6) + "   " + std::to_string(index);
}

std::string SelectionPanelText(std::int32_t length, std::uint16_t kermit, std::uint16_t umts) {
  return "Selection length (dec): " + std::to_string(length) + "     " +
         "CRC16[0x8408] (hex): " + HexDigits(kermit, 4) + "     CRC16[0x8005] (hex): " + HexDigits(umts, 4);
}

std::string SelectionPanelText(const std::uint8_t* buffer, std::int32_t selStart, std::int32_t selEnd) {
  const std::uint8_t* first = buffer + selStart;
  // Both ends count, so 3..5 is three bytes.
  const auto size = static_cast<std::size_t>(selEnd - selStart + 1);
  return SelectionPanelText(selEnd - selStart + 1, Crc16Kermit(first, size), Crc16Umts(first, size));
}

std::string TotalPanelText(std::int32_t total) { return "Total " + std::to_string(total) + " bytes"; }
