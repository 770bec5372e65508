// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/contentdigest.h"

// Header-only, so that the Windows build, for which there is no xxHash
// library, hashes alike; only this file sees its names.
#define XXH_INLINE_ALL
#include <xxhash.h>

struct ContentDigest::State {
  XXH3_state_t xxh3;
};

ContentDigest::ContentDigest() : state_(std::make_unique<State>()) { XXH3_64bits_reset(&state_->xxh3); }

ContentDigest::~ContentDigest() = default;
ContentDigest::ContentDigest(ContentDigest&&) noexcept = default;
ContentDigest& ContentDigest::operator=(ContentDigest&&) noexcept = default;

void ContentDigest::Add(const void* bytes, std::size_t size) {
  if (size > 0) XXH3_64bits_update(&state_->xxh3, bytes, size);
}

std::uint64_t ContentDigest::Value() const { return XXH3_64bits_digest(&state_->xxh3); }

std::uint64_t ContentDigest::Of(const void* bytes, std::size_t size) { return XXH3_64bits(bytes, size); }
