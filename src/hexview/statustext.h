// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the status bars and of the grid's cells.
#pragma once

#include <cstdint>
#include <string>

// Digits characters "0"/"1", most significant first.
std::string ByteToBinStr(std::uint32_t value, int digits);

std::string HexDigits(std::uint32_t value, int width);  // upper case, zero-padded

// "Byte (bin, hex, dec):   10100101   A5   165   "
std::string BytePanelText(std::uint8_t b);
// "Adress (hex, dec):   00001A   26"
std::string AddressPanelText(std::int32_t index);
// "Selection length (dec): 9     CRC16[0x8408] (hex): 2189     CRC16[0x8005] (hex): FEE8"
std::string SelectionPanelText(std::int32_t length, std::uint16_t kermit, std::uint16_t umts);
// The selection text for buffer[selStart..selEnd], both ends included;
// needs 0 <= selStart <= selEnd within the buffer.
std::string SelectionPanelText(const std::uint8_t* buffer, std::int32_t selStart, std::int32_t selEnd);
// "Total 512 bytes"
std::string TotalPanelText(std::int32_t total);
// The first panel of the lower bar after a failed read.
inline constexpr const char* kReadErrorText = "ERROR! Invalid source file!";
// The width-measurement text of the byte panel (three spaces between parts).
inline constexpr const char* kBytePanelProbe = "Byte (hex, dec, bin):   FF   255   00000000";
