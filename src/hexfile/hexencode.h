// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's byte loop: each byte as two upper-case hexadecimal digits,
// high nibble first, sixteen bytes at a time where SSE2 is available.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Two upper-case hex digits of every byte value.
inline constexpr std::array<std::array<char, 2>, 256> kHexPair = [] {
  constexpr char digits[] = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = {digits[b >> 4], digits[b & 15]};
  return t;
}();

// Writes 2 * count characters for data[0..count) to out and returns the sum
// of the bytes (for the checksum). One byte at a time; the reference that
// the vector form is held against.
inline unsigned EncodeHexPairsScalar(const std::uint8_t* data, std::size_t count, char* out) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sum += data[i];
    std::memcpy(out + 2 * i, kHexPair[data[i]].data(), 2);
  }
  return sum;
}

#if defined(__SSE2__)
// Upper-case digit of each nibble: '0' + n, and 7 more for 10 to 15.
inline __m128i HexDigits(__m128i nibbles) {
  const __m128i letter = _mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9));
  return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), _mm_and_si128(letter, _mm_set1_epi8(7)));
}

// 32 characters for data[0..16); returns the two halves' sums of the bytes,
// one in each 64-bit lane.
inline __m128i EncodeHex16(const std::uint8_t* data, char* out) {
  const __m128i low = _mm_set1_epi8(0x0F);
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  const __m128i hi = HexDigits(_mm_and_si128(_mm_srli_epi16(b, 4), low));
  const __m128i lo = HexDigits(_mm_and_si128(b, low));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(hi, lo));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(hi, lo));
  return _mm_sad_epu8(b, _mm_setzero_si128());
}

inline unsigned LaneSum(__m128i sums) {
  return static_cast<unsigned>(_mm_cvtsi128_si32(sums)) +
         static_cast<unsigned>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}
#endif

// What EncodeHexPairsScalar does, sixteen bytes at a time.
inline unsigned EncodeHexPairs(const std::uint8_t* data, std::size_t count, char* out) {
#if defined(__SSE2__)
  __m128i sums = _mm_setzero_si128();
  std::size_t i = 0;
  for (; count - i >= 16; i += 16) sums = _mm_add_epi64(sums, EncodeHex16(data + i, out + 2 * i));
  return LaneSum(sums) + EncodeHexPairsScalar(data + i, count - i, out + 2 * i);
#else
  return EncodeHexPairsScalar(data, count, out);
#endif
}
