// SPDX-License-Identifier: GPL-3.0-or-later
// The blocks that image records live in: zero-filled, aligned for a huge
// page, usable to their last byte, and each one apart from the others.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "hexfile/image.h"
#include "hexfile/imagememory.h"

namespace {

TEST(ImageMemory, BlocksAreZeroAlignedAndWholeForEverySize) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  for (const std::size_t size : {std::size_t{1}, sizeof(Tihr), kHuge - 1, kHuge, kHuge + 1, 3 * kHuge + 5}) {
    SCOPED_TRACE(size);
    auto* a = static_cast<unsigned char*>(AllocateImageMemory(size));
    auto* b = static_cast<unsigned char*>(AllocateImageMemory(size));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % kImageMemoryAlignment, 0u);
    EXPECT_TRUE(a + size <= b || b + size <= a) << "blocks overlap";
    const auto zero = std::make_unique<unsigned char[]>(size);
    EXPECT_EQ(std::memcmp(a, zero.get(), size), 0);
    std::memset(a, 0xA5, size);
    std::memset(b, 0x5A, size);
    EXPECT_EQ(a[0], 0xA5);
    EXPECT_EQ(a[size - 1], 0xA5);
    ReleaseImageMemory(a, size);
    ReleaseImageMemory(b, size);
  }
}

}  // namespace
