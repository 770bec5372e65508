// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/crc16.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CRUISE_CRC_CLMUL 1
#include <cpuid.h>
#include <immintrin.h>
#endif

std::uint16_t Crc16Update8408(std::uint16_t crc, std::uint8_t b) {
  crc ^= b;
  for (int i = 0; i < 8; ++i) {
    if (crc & 1)
      crc = static_cast<std::uint16_t>((crc >> 1) ^ 0x8408);
    else
      crc = static_cast<std::uint16_t>(crc >> 1);
  }
  return crc;
}

std::uint16_t Crc16Update8005(std::uint16_t crc, std::uint8_t b) {
  for (int i = 7; i >= 0; --i) {
    const bool top = (crc & 0x8000) != 0;
    crc = static_cast<std::uint16_t>((crc << 1) | ((b >> i) & 1));
    if (top) crc ^= 0x8005;
  }
  return crc;
}

namespace {

// Slice-by-16: T[k][b] is the register contribution of byte b followed by k
// zero bytes, so sixteen bytes fold into the register with sixteen lookups
// that do not wait for one another. The bytes are read as two little-endian
// words; the register enters the first two bytes of each block.
constexpr int kSlices = 16;
using Tables = std::array<std::array<std::uint16_t, 256>, kSlices>;

constexpr Tables MakeReflectedTables() {
  Tables t{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned crc = b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0x8408u : crc >> 1;
    t[0][b] = static_cast<std::uint16_t>(crc);
  }
  for (unsigned k = 1; k < kSlices; ++k)
    for (unsigned b = 0; b < 256; ++b) {
      const unsigned prev = t[k - 1][b];
      t[k][b] = static_cast<std::uint16_t>((prev >> 8) ^ t[0][prev & 0xFF]);
    }
  return t;
}

constexpr Tables MakeDirectTables() {
  Tables t{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned crc = b << 8;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? (crc << 1) ^ 0x8005u : crc << 1;
    t[0][b] = static_cast<std::uint16_t>(crc);
  }
  for (unsigned k = 1; k < kSlices; ++k)
    for (unsigned b = 0; b < 256; ++b) {
      const unsigned prev = t[k - 1][b];
      t[k][b] = static_cast<std::uint16_t>((prev << 8) ^ t[0][prev >> 8]);
    }
  return t;
}

constexpr Tables kKermit = MakeReflectedTables();
constexpr Tables kUmts = MakeDirectTables();

std::uint64_t LoadLittle(const std::uint8_t* p) {
  std::uint64_t w = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&w, p, sizeof w);
  } else {
    for (int i = 7; i >= 0; --i) w = (w << 8) | p[i];
  }
  return w;
}

// Sixteen bytes with the register entering the first two (reg: the byte for
// the first in bits 0-7, for the second in bits 8-15). The two lookups that
// wait for the register come last, so that the other fourteen are done while
// the previous block is still being folded.
inline unsigned Fold16(const Tables& t, std::uint64_t lo, std::uint64_t hi, unsigned reg) {
  const unsigned rest = (t[13][(lo >> 16) & 0xFF] ^ t[12][(lo >> 24) & 0xFF] ^ t[11][(lo >> 32) & 0xFF] ^
                         t[10][(lo >> 40) & 0xFF] ^ t[9][(lo >> 48) & 0xFF] ^ t[8][lo >> 56]) ^
                        (t[7][hi & 0xFF] ^ t[6][(hi >> 8) & 0xFF] ^ t[5][(hi >> 16) & 0xFF] ^ t[4][(hi >> 24) & 0xFF] ^
                         t[3][(hi >> 32) & 0xFF] ^ t[2][(hi >> 40) & 0xFF] ^ t[1][(hi >> 48) & 0xFF] ^ t[0][hi >> 56]);
  const unsigned head = static_cast<unsigned>(lo & 0xFFFF) ^ reg;
  return rest ^ t[15][head & 0xFF] ^ t[14][head >> 8];
}

}  // namespace

std::uint16_t Crc16KermitTable(const std::uint8_t* data, std::size_t size) {
  unsigned crc = 0;
  const auto& t = kKermit;
  for (; size >= kSlices; size -= kSlices, data += kSlices)
    crc = Fold16(t, LoadLittle(data), LoadLittle(data + 8), crc);
  for (; size > 0; --size, ++data) crc = (crc >> 8) ^ t[0][(crc ^ *data) & 0xFF];
  return static_cast<std::uint16_t>(crc);
}

// The direct (MSB-first) CRC with initial value 0 equals the register of
// Crc16Update8005 after the message and two zero bytes: with a zero start the
// augmented and the direct form agree.
std::uint16_t Crc16UmtsTable(const std::uint8_t* data, std::size_t size) {
  unsigned crc = 0;
  const auto& t = kUmts;
  for (; size >= kSlices; size -= kSlices, data += kSlices) {
    const unsigned swapped = ((crc >> 8) | (crc << 8)) & 0xFFFF;
    crc = Fold16(t, LoadLittle(data), LoadLittle(data + 8), swapped);
  }
  for (; size > 0; --size, ++data) crc = ((crc << 8) & 0xFFFF) ^ t[0][(crc >> 8) ^ *data];
  return static_cast<std::uint16_t>(crc);
}

// Carry-less multiplication folds the message, 64 bytes a step, into one
// 128-bit remainder congruent to it modulo the polynomial; the table form then
// finishes on that remainder and the last bytes. Both CRCs share the direct
// (MSB-first) folding: KERMIT is its reflected twin, so its bytes are
// bit-reversed on the way in and out and the polynomial is 0x1021.
#ifdef CRUISE_CRC_CLMUL

namespace {

constexpr std::uint64_t XPowMod(unsigned k, unsigned poly) {
  unsigned r = 1;
  for (unsigned i = 0; i < k; ++i) {
    r <<= 1;
    if (r & 0x10000) r ^= poly;
  }
  return r;
}

// x^(d+64) and x^d modulo the polynomial, for folding a block over d bits.
struct FoldKey {
  std::uint64_t High, Low;
};
constexpr FoldKey Key(unsigned d, unsigned poly) { return {XPowMod(d + 64, poly), XPowMod(d, poly)}; }

struct FoldKeys {
  FoldKey By512, By384, By256, By128;
};
constexpr FoldKeys Keys(unsigned poly) { return {Key(512, poly), Key(384, poly), Key(256, poly), Key(128, poly)}; }

constexpr FoldKeys kKermitKeys = Keys(0x11021);
constexpr FoldKeys kUmtsKeys = Keys(0x18005);

constexpr std::size_t kFoldMin = 256;  // below this the tables are as quick

#define CRUISE_CLMUL __attribute__((target("pclmul,ssse3")))

CRUISE_CLMUL inline __m128i BitReverseBytes(__m128i v) {
  const __m128i rev4 = _mm_setr_epi8(0x0, 0x8, 0x4, 0xC, 0x2, 0xA, 0x6, 0xE, 0x1, 0x9, 0x5, 0xD, 0x3, 0xB, 0x7, 0xF);
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i lo = _mm_shuffle_epi8(rev4, _mm_and_si128(v, nibble));
  const __m128i hi = _mm_shuffle_epi8(rev4, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
  return _mm_or_si128(_mm_slli_epi16(lo, 4), hi);
}

// Sixteen message bytes as a polynomial of degree < 128, first byte highest.
template <bool Reflected>
CRUISE_CLMUL inline __m128i Load(const std::uint8_t* p) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
  return Reflected ? BitReverseBytes(v) : v;
}

template <bool Reflected>
CRUISE_CLMUL inline void Store(__m128i v, std::uint8_t* p) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  if (Reflected) v = BitReverseBytes(v);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_shuffle_epi8(v, reverse));
}

CRUISE_CLMUL inline __m128i Fold(__m128i acc, const FoldKey& k) {
  const __m128i key = _mm_set_epi64x(static_cast<long long>(k.High), static_cast<long long>(k.Low));
  return _mm_xor_si128(_mm_clmulepi64_si128(acc, key, 0x11), _mm_clmulepi64_si128(acc, key, 0x00));
}

// Folds the whole 16-byte blocks of data (size >= 64) into 16 bytes, in
// message order, that leave the same CRC; returns how many bytes it took.
template <bool Reflected>
CRUISE_CLMUL std::size_t FoldBlocks(const std::uint8_t* data, std::size_t size, const FoldKeys& k, std::uint8_t* out) {
  __m128i a0 = Load<Reflected>(data), a1 = Load<Reflected>(data + 16);
  __m128i a2 = Load<Reflected>(data + 32), a3 = Load<Reflected>(data + 48);
  std::size_t done = 64;
  for (; size - done >= 64; done += 64) {
    a0 = _mm_xor_si128(Fold(a0, k.By512), Load<Reflected>(data + done));
    a1 = _mm_xor_si128(Fold(a1, k.By512), Load<Reflected>(data + done + 16));
    a2 = _mm_xor_si128(Fold(a2, k.By512), Load<Reflected>(data + done + 32));
    a3 = _mm_xor_si128(Fold(a3, k.By512), Load<Reflected>(data + done + 48));
  }
  __m128i acc =
      _mm_xor_si128(_mm_xor_si128(Fold(a0, k.By384), Fold(a1, k.By256)), _mm_xor_si128(Fold(a2, k.By128), a3));
  for (; size - done >= 16; done += 16) acc = _mm_xor_si128(Fold(acc, k.By128), Load<Reflected>(data + done));
  Store<Reflected>(acc, out);
  return done;
}

// Asked of CPUID at the first CRC, not with __builtin_cpu_supports: that one
// links in a start-up routine that runs CPUID many times in every program,
// each time a trap to the hypervisor in a virtual machine, also in runs that
// never compute a CRC.
bool HasClmul() {
  static const bool has = [] {
    unsigned eax, ebx, ecx, edx;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PCLMUL) != 0 && (ecx & bit_SSSE3) != 0;
  }();
  return has;
}

template <bool Reflected>
std::uint16_t Folded(const std::uint8_t* data, std::size_t size, const FoldKeys& keys,
                     std::uint16_t (*table)(const std::uint8_t*, std::size_t)) {
  std::uint8_t rest[32];
  const std::size_t done = FoldBlocks<Reflected>(data, size, keys, rest);
  std::memcpy(rest + 16, data + done, size - done);
  return table(rest, 16 + size - done);
}

}  // namespace

std::uint16_t Crc16Kermit(const std::uint8_t* data, std::size_t size) {
  if (size < kFoldMin || !HasClmul()) return Crc16KermitTable(data, size);
  return Folded<true>(data, size, kKermitKeys, Crc16KermitTable);
}

std::uint16_t Crc16Umts(const std::uint8_t* data, std::size_t size) {
  if (size < kFoldMin || !HasClmul()) return Crc16UmtsTable(data, size);
  return Folded<false>(data, size, kUmtsKeys, Crc16UmtsTable);
}

#else

std::uint16_t Crc16Kermit(const std::uint8_t* data, std::size_t size) { return Crc16KermitTable(data, size); }
std::uint16_t Crc16Umts(const std::uint8_t* data, std::size_t size) { return Crc16UmtsTable(data, size); }

#endif

std::uint16_t Crc16KermitBitwise(const std::uint8_t* data, std::size_t size) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) crc = Crc16Update8408(crc, data[i]);
  return crc;
}

std::uint16_t Crc16UmtsBitwise(const std::uint8_t* data, std::size_t size) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) crc = Crc16Update8005(crc, data[i]);
  return Crc16Update8005(Crc16Update8005(crc, 0), 0);
}
