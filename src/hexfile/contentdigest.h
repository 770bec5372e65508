// SPDX-License-Identifier: GPL-3.0-or-later
// The 64-bit FNV-1a digest that a file's identity carries of its contents,
// fed chunk by chunk: digest = ContentDigest(digest, bytes, size), starting
// from kContentDigestStart.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint64_t kContentDigestStart = 0xCBF29CE484222325ull;

inline std::uint64_t ContentDigest(std::uint64_t digest, const unsigned char* bytes, std::size_t size) {
  constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;
  for (std::size_t i = 0; i < size; ++i) digest = (digest ^ bytes[i]) * kFnvPrime;
  return digest;
}
