// SPDX-License-Identifier: GPL-3.0-or-later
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

// The steps over a whole run (the 8005 form with its two zero bytes): the
// bit-by-bit reference that the fast forms are held against.
std::uint16_t Crc16KermitBitwise(const std::uint8_t* data, std::size_t size);
std::uint16_t Crc16UmtsBitwise(const std::uint8_t* data, std::size_t size);

// Fast forms over a whole run of bytes, equal to the steps (the 8005 form
// including its two trailing zero bytes). On x86-64 processors with
// carry-less multiply, runs of 256 bytes or more are folded with it; all
// else goes through the table forms.
std::uint16_t Crc16Kermit(const std::uint8_t* data, std::size_t size);
std::uint16_t Crc16Umts(const std::uint8_t* data, std::size_t size);

// The portable table forms (slice-by-16, tables built at compile time).
std::uint16_t Crc16KermitTable(const std::uint8_t* data, std::size_t size);
std::uint16_t Crc16UmtsTable(const std::uint8_t* data, std::size_t size);
