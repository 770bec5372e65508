// The two CRC-16 values of the selection panel.
//
// CRC-16/KERMIT (label "CRC16[0x8408]"): poly 0x1021 reflected, init 0, no
// final XOR; check value 0x2189 for "123456789".
// CRC-16/UMTS (label "CRC16[0x8005]"): poly 0x8005, init 0, not reflected,
// no final XOR; check value 0xFEE8.
#pragma once

#include <cstddef>
#include <cstdint>

// Bit-by-bit reference steps. Crc16Update8005 is the shift-register form that
// feeds message bits in at the low end: the register holds the CRC only after
// two more zero bytes have been fed.
std::uint16_t Crc16Update8408(std::uint16_t crc, std::uint8_t b);
std::uint16_t Crc16Update8005(std::uint16_t crc, std::uint8_t b);

// Fast forms over a whole run of bytes (table-driven), equal to the steps.
std::uint16_t Crc16Kermit(const std::uint8_t* data, std::size_t size);
std::uint16_t Crc16Umts(const std::uint8_t* data, std::size_t size);
