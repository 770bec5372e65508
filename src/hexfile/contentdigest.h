// SPDX-License-Identifier: GPL-3.0-or-later
// The digest that a file's identity carries of the bytes it covers: XXH3's
// 64-bit hash (xxHash, used header-only), fed chunk by chunk, so that the
// value does not depend on where the chunks end:
//
//   ContentDigest digest;
//   digest.Add(bytes, size);  // as often as needed
//   const std::uint64_t value = digest.Value();
//
// Raises only std::bad_alloc (its state, about 600 bytes, is allocated).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ContentDigest {
 public:
  ContentDigest();
  ~ContentDigest();
  ContentDigest(ContentDigest&&) noexcept;
  ContentDigest& operator=(ContentDigest&&) noexcept;

  void Add(const void* bytes, std::size_t size);
  std::uint64_t Value() const;

  // The digest of `size` bytes at once.
  static std::uint64_t Of(const void* bytes, std::size_t size);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
