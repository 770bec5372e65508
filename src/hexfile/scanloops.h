// SPDX-License-Identifier: GPL-3.0-or-later
// The byte loops of the reader's scan: decoding pairs of hexadecimal digits
// (either case) and counting line feeds, sixteen characters at a time where
// SSE2 is available. Each decoder has a scalar form, the reference that the
// vector forms are held against.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr std::uint8_t kNotHexDigit = 0x10;

// Value of each character as a hex digit; kNotHexDigit for the rest.
inline constexpr std::array<std::uint8_t, 256> kHexDigitValue = [] {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = kNotHexDigit;
  for (int c = 0; c < 10; ++c) t['0' + c] = static_cast<std::uint8_t>(c);
  for (int c = 0; c < 6; ++c) {
    t['A' + c] = static_cast<std::uint8_t>(10 + c);
    t['a' + c] = static_cast<std::uint8_t>(10 + c);
  }
  return t;
}();

#if defined(__SSE2__)
// Decodes 16 characters into 8 bytes, one in the low half of each 16-bit
// lane. Sets one bit in invalid per character that is no hex digit, bit 0
// for the first.
inline __m128i HexLanes(const unsigned char* text, unsigned& invalid) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i digit = _mm_sub_epi8(c, _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
  // OR 0x20 folds 'A'..'F' onto 'a'..'f' and nothing else onto them.
  const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
  const __m128i nibble =
      _mm_or_si128(_mm_and_si128(isDigit, digit), _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
  invalid = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter))) & 0xFFFF;
  // A pair's first digit is the low byte of its lane.
  const __m128i high = _mm_slli_epi16(_mm_and_si128(nibble, _mm_set1_epi16(0x00FF)), 4);
  return _mm_or_si128(high, _mm_srli_epi16(nibble, 8));
}

// Decodes 16 characters into 8 bytes, stored at out and returned in the low
// half of packed (the high half 0). Returns the bits of HexLanes.
inline unsigned DecodeHex16(const unsigned char* text, std::uint8_t* out, __m128i& packed) {
  unsigned invalid;
  packed = _mm_packus_epi16(HexLanes(text, invalid), _mm_setzero_si128());
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
  return invalid;
}
#endif

// Characters that DecodeFullDataRecord may read: the record's 42 and a few
// after them.
inline constexpr std::size_t kFullDataRecordReach = 48;

// The usual record, from its count to its checksum: a Data record of 16
// bytes. Returns true, with its address field and data, when all 42
// characters are hex digits, the count is 0x10, the type 00 and the checksum
// right; false for any other record.
inline bool DecodeFullDataRecordScalar(const unsigned char* text, std::uint16_t& address, std::uint8_t* data) {
  std::uint8_t rec[21];
  unsigned bad = 0;
  unsigned sum = 0;
  for (int i = 0; i < 21; ++i) {
    const unsigned h = kHexDigitValue[text[2 * i]];
    const unsigned l = kHexDigitValue[text[2 * i + 1]];
    bad |= h | l;
    rec[i] = static_cast<std::uint8_t>((h << 4) | l);
    sum += rec[i];
  }
  if ((bad & kNotHexDigit) != 0 || rec[0] != 0x10 || rec[3] != 0 || (sum & 0xFF) != 0) return false;
  address = static_cast<std::uint16_t>(rec[1] << 8 | rec[2]);
  for (int i = 0; i < 16; ++i) data[i] = rec[4 + i];
  return true;
}

#if defined(__SSE2__)
// The checks of DecodeFullDataRecord on the record's 21 bytes: count, address
// and type, data 0..11 in ab; data 12..15 and the checksum in cc, with
// whatever follows in its upper bytes.
inline bool FullDataRecordFrom(__m128i ab, __m128i cc, std::uint16_t& address, std::uint8_t* data) {
  const auto head = static_cast<std::uint32_t>(_mm_cvtsi128_si32(ab));
  if ((head & 0xFF0000FF) != 0x10) return false;
  const __m128i inRecord = _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i sums = _mm_add_epi64(_mm_sad_epu8(ab, _mm_setzero_si128()),
                                     _mm_sad_epu8(_mm_and_si128(cc, inRecord), _mm_setzero_si128()));
  const auto total = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
  if ((total & 0xFF) != 0) return false;
  address = static_cast<std::uint16_t>((head & 0xFF00) | ((head >> 16) & 0xFF));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(data), _mm_or_si128(_mm_srli_si128(ab, 4), _mm_slli_si128(cc, 12)));
  return true;
}
#endif

// DecodeFullDataRecordScalar sixteen characters at a time. May read
// kFullDataRecordReach characters.
inline bool DecodeFullDataRecord(const unsigned char* text, std::uint16_t& address, std::uint8_t* data) {
#if defined(__SSE2__)
  unsigned badA, badB, badC;
  const __m128i a = HexLanes(text, badA);       // count, address, type, data 0..3
  const __m128i b = HexLanes(text + 16, badB);  // data 4..11
  const __m128i c = HexLanes(text + 32, badC);  // data 12..15, checksum, 3 beyond
  if ((badA | badB | (badC & 0x3FF)) != 0) return false;
  return FullDataRecordFrom(_mm_packus_epi16(a, b), _mm_packus_epi16(c, _mm_setzero_si128()), address, data);
#else
  return DecodeFullDataRecordScalar(text, address, data);
#endif
}

// Decodes `pairs` pairs from text into out, one at a time. Returns whether
// all were hex digits, and the sum of the bytes modulo 256 in sum.
inline bool DecodeHexPairsScalar(const unsigned char* text, std::size_t pairs, std::uint8_t* out, std::uint8_t& sum) {
  unsigned bad = 0;
  unsigned total = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    const unsigned h = kHexDigitValue[text[2 * i]];
    const unsigned l = kHexDigitValue[text[2 * i + 1]];
    bad |= h | l;
    const unsigned v = (h << 4) | l;
    total += v;
    out[i] = static_cast<std::uint8_t>(v);
  }
  sum = static_cast<std::uint8_t>(total);
  return (bad & kNotHexDigit) == 0;
}

// DecodeHexPairsScalar sixteen characters at a time, for `pairs` of at
// least 1. `readable` characters from text may be read (at least
// 2 * pairs); out has room for pairs rounded up to a multiple of 8.
inline bool DecodeHexPairs(const unsigned char* text, std::size_t pairs, std::size_t readable, std::uint8_t* out,
                           std::uint8_t& sum) {
#if defined(__SSE2__)
  const std::size_t chunks = (pairs + 7) / 8;
  if (chunks * 16 <= readable) {
    const __m128i zero = _mm_setzero_si128();
    __m128i total = zero;
    __m128i packed;
    unsigned bad = 0;
    for (std::size_t k = 0; k + 1 < chunks; ++k) {
      bad |= DecodeHex16(text + 16 * k, out + 8 * k, packed);
      total = _mm_add_epi64(total, _mm_sad_epu8(packed, zero));
    }
    const auto tail = static_cast<int>(pairs - 8 * (chunks - 1));  // 1 to 8
    bad |= DecodeHex16(text + 16 * (chunks - 1), out + 8 * (chunks - 1), packed) & ((1u << (2 * tail)) - 1);
    const __m128i inTail = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(tail)),
                                          _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    total = _mm_add_epi64(total, _mm_sad_epu8(_mm_and_si128(packed, inTail), zero));
    sum = static_cast<std::uint8_t>(_mm_cvtsi128_si32(total));
    return bad == 0;
  }
#else
  static_cast<void>(readable);
#endif
  return DecodeHexPairsScalar(text, pairs, out, sum);
}

// Copies count bytes (1 to 255) of a record's data in fixed-size pieces: a
// copy of variable size costs more than decoding the record.
inline void CopyRecordData(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  if (count >= 16) {
    for (std::size_t i = 0; i + 16 <= count; i += 16) std::memcpy(to + i, from + i, 16);
    // The last piece may overlap the one before it.
    std::memcpy(to + count - 16, from + count - 16, 16);
    return;
  }
  if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
}

// Number of line feeds in text[0..size).
inline std::uint64_t CountLineFeeds(const unsigned char* text, std::size_t size) {
  std::uint64_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (size - i >= 16) {
    // Byte counters go down by one per match; they are folded into count
    // before any of them can wrap.
    __m128i counters = zero;
    for (int round = 0; round < 255 && size - i >= 16; ++round, i += 16) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(c, lf));
    }
    alignas(16) std::uint64_t sums[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(sums), _mm_sad_epu8(counters, zero));
    count += sums[0] + sums[1];
  }
#endif
  for (; i < size; ++i) count += text[i] == '\n';
  return count;
}
